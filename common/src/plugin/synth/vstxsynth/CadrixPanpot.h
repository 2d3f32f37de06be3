#pragma once

// The voices' linear pan: p of 0 is fully left, 32,767 fully right, 16,384 the centre.

#include "plugin/synth/vstxsynth/DrumUnitProcessor4.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::CadrixPanpot {

class Processor4 : public DrumUnitProcessor4 {
public:
    Processor4(StereoDrumSynth::VoiceParameterSOA* block, Q53710DrumSorvikDomainData* domainData) noexcept
        : DrumUnitProcessor4(block, domainData, "CadrixPanpot") {}

    void registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;
    void updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;

    void Start(int e, int32_t pan) noexcept;
    void Refresh(int e, int32_t pan) noexcept;
    void Process(int32_t (&x)[2][4]) noexcept;

    // The coefficient of a "Pan" value.
    static int32_t Coefficient(int32_t pan) noexcept;
};

} // namespace velmar::sorvik::plugin::cadrix::CadrixPanpot
