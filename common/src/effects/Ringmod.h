#pragma once

// Ring modulator: each channel multiplied by a parabolic-sine carrier, which
// blends towards a constant 1.0 at very low frequencies. Parameters: 0 carrier
// frequency (about 32.55 Hz per step), 1 wet mix. The output is twice the
// weighted sum, so the half-amplitude carrier comes out at unity.

#include "effects/Fx16Kernel.h"
#include "effects/Fx16PendingBlock.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class Ringmod : public Fx16Kernel<Ringmod> {
public:
    struct Targets {
        int32_t frequency = 0; // phase increment >> 15
        int32_t mix = 0;       // Q15
    };

    Ringmod();

    int setParameter(unsigned long index, int value);
    void reset() noexcept;
    void process(short** io, unsigned int frames) noexcept;

    static Targets computeTargets(int frequencyValue, int mixValue) noexcept;
    // The carrier's phase increment in use.
    uint32_t getIncrement() const noexcept { return static_cast<uint32_t>(frequency_); }

private:
    Fx16PendingBlock<Targets> pending_;
    Targets live_;
    int64_t frequency_ = 0; // Q30 state: the phase increment itself
    int64_t mix_ = 0;       // Q30
    uint32_t phase_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
