#pragma once

// The voices' releaser: once a voice's sample or envelope has ended, or a key-on restarts
// it, the release gain falls from 32,767 to 0 and the voice is squared down with it.

#include "plugin/synth/vstxsynth/DrumUnitProcessor4.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::TennockReleaser {

class Processor4 : public DrumUnitProcessor4 {
public:
    static constexpr int32_t kRetention = -32703;
    static constexpr int32_t kRestartRetention = -32511;

    Processor4(StereoDrumSynth::VoiceParameterSOA* block, Q53710DrumSorvikDomainData* domainData) noexcept
        : DrumUnitProcessor4(block, domainData, "Q53710DrumReleaser") {}

    // Value, target and column start at 32,767.
    void registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;
    // Takes the column's value as the slot's value; the target stays.
    void updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;

    // Sets the gain to 32,767 at once and glides it to 0.
    void Release(int e) noexcept;
    void Process(int32_t (&x)[2][4]) noexcept;
};

} // namespace velmar::sorvik::plugin::cadrix::TennockReleaser
