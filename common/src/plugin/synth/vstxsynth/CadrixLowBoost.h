#pragma once

// The voices' low boost: a one-pole filter whose coefficient, from "Low Boost", runs from
// a high lift (0) through flat (near 42) to a strong low lift (127).

#include "plugin/synth/vstxsynth/DrumUnitProcessor4.h"

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::CadrixLowBoost {

class Processor4 : public DrumUnitProcessor4 {
public:
    Processor4(StereoDrumSynth::VoiceParameterSOA* block, Q53710DrumSorvikDomainData* domainData,
               float rate) noexcept;

    void registerModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;
    void updateModulePools(Q53710DrumSorvikDomainData* domainData, int e) noexcept;

    // A start: the value is taken, the filter cleared and the coefficient set at once.
    void Start(int e, int32_t value) noexcept;
    // A refresh: a changed value glides the coefficient.
    void Refresh(int e, int32_t value) noexcept;
    void Process(int32_t (&x)[2][4]) noexcept;

    int32_t K() const noexcept { return k_; }
    const std::array<int32_t, 128>& table() const noexcept { return table_; }
    static void GenerateBoostCoefTable(std::array<int32_t, 128>& table) noexcept;

private:
    int32_t coefFor_(int32_t value) const noexcept { return table_[value & 127] >> 8; }

    float rate_;
    int32_t k_;
    std::array<int32_t, 128> table_{};
};

} // namespace velmar::sorvik::plugin::cadrix::CadrixLowBoost
