/*
 * Builds the starting program: a zeroed record in which each voice gets its five non-zero
 * settings.
 */
#include "IsmerProgram.h"

namespace velmar::sorvik::plugin::ismer {

IsmerProgram IsmerDefaultProgram() noexcept {
    IsmerProgram program;
    for (sp2& voice : program.voices) {
        voice[kPitch] = 64;
        // IsmerLfo subtracts 64, so this means no modulation.
        voice[kModDepth] = 64;
        voice[kDecay] = 127;
        voice[kLevel] = 100;
        voice[kPan] = 64;
    }
    return program;
}

} // namespace velmar::sorvik::plugin::ismer
