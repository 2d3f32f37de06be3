#pragma once

// The voices' amp: "Level" squared times the velocity curve (0.2 dB a step), with mute.

#include "plugin/synth/vstxsynth/DrumUnitProcessor4.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::CadrixAmp {

class Processor4 : public DrumUnitProcessor4 {
public:
    Processor4(StereoDrumSynth::VoiceParameterSOA* block, Q53710DrumSorvikDomainData* domainData) noexcept
        : DrumUnitProcessor4(block, domainData, "CadrixAmp") {}

    void registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;
    void updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;

    void Start(int e, int32_t level, int32_t velocity, int32_t mute) noexcept;
    // A changed level glides the gain; mute and velocity wait for the next start.
    void Refresh(int e, int32_t level) noexcept;
    // The gain before the >> 8 that the gain column takes.
    int32_t CalculateCoef(int e) const noexcept;
    void Process(int32_t (&x)[2][4]) noexcept;

    static const std::array<int32_t, 128>& velocityTable() noexcept;
};

} // namespace velmar::sorvik::plugin::cadrix::CadrixAmp
