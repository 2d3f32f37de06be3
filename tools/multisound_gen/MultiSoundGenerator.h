#pragma once

// Synthesizes a small multisound bank so that tests and demos have PCM data:
// "Sine" and "Saw" (looped single cycles, one zone per octave, the saw band-limited
// per zone), "Pluck" (a decaying plucked string, three unlooped zones) and "Noise"
// (a looped stretch of white noise). The output is the same on every run.

#include "plugin/MultiSoundWriter.h"

namespace velmar::sorvik::tools {

class MultiSoundGenerator {
public:
    static constexpr double kSampleRate = 44100.0;

    // Adds the four multisounds to `writer`; false when the writer refused one.
    static bool generate(velmar::sorvik::plugin::multisound::MultiSoundWriter& writer);
};

} // namespace velmar::sorvik::tools
