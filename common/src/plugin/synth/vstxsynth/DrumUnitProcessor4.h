#pragma once

// What every unit of the drum voice chain holds: the column block of its group of four
// voices and the engine's domain data, through which it reaches the glide pool.

#include "plugin/synth/vstxsynth/Q53710DrumCoefInterpolator16Pool.h"
#include "plugin/synth/vstxsynth/StereoDrumSynthVoiceParameterSOA.h"

namespace velmar::sorvik::plugin::cadrix {

class Q53710DrumSorvikDomainData;

class DrumUnitProcessor4 {
public:
    DrumUnitProcessor4(StereoDrumSynth::VoiceParameterSOA* block, Q53710DrumSorvikDomainData* domainData,
                       const char* file) noexcept
        : block_(block), sorvikDomainData_(domainData), file_(file) {}

    // The pool of the domain data (checked in debug builds).
    Q53710DrumCoefInterpolator16Pool* getIPPool() const noexcept;

protected:
    // Whether registration or re-pointing may go on: a domain data is given.
    bool checkDomainData_(const Q53710DrumSorvikDomainData* domainData, const char* function) const noexcept;
    // Registers the pooled column `values` of entry e; its slot id goes into `slots`.
    void registerSlot_(Q53710DrumSorvikDomainData* domainData, int e, int32_t* slots, int32_t* values,
                       int32_t retention) noexcept;
    // Points the slot of entry e at its column again (after a reset or an exchange).
    void updateSlot_(Q53710DrumSorvikDomainData* domainData, int e, const int32_t* slots,
                     int32_t* values) noexcept;

    // A start: entry e's value column takes v and its slot jumps to coef.
    void startValue_(int32_t* values, const int32_t* slots, int e, int32_t v, int32_t coef) noexcept;
    // A refresh: a changed value is taken and the slot glides to coef.
    void refreshValue_(int32_t* values, const int32_t* slots, int e, int32_t v, int32_t coef) noexcept;

    StereoDrumSynth::VoiceParameterSOA* block_;
    Q53710DrumSorvikDomainData* sorvikDomainData_;
    const char* file_;
};

} // namespace velmar::sorvik::plugin::cadrix
