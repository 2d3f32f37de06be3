#pragma once

// A biquad peaking filter in 24-bit fixed-point coefficients. Parameter 0 sets
// the centre (13.75 Hz to 19.9 kHz, a semitone a step, 440 Hz at 61), 1 the
// gain (-15 to +15 dB), 2 the width (Q 0.1 to 5.0, 1.0 at 64).

#include "effects/Fx16Kernel.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class PeakingEQ : public Fx16Kernel<PeakingEQ> {
public:
    struct Coefficients {
        int32_t b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0; // scaled by 2^24
    };

    PeakingEQ();

    int32_t setParameter(unsigned long index, int32_t value);
    void setTempo(float) noexcept {}
    void reset() noexcept;
    void process(int16_t** io, uint32_t frames) noexcept;

    Coefficients coefficients() const noexcept {
        return {b0_.load(), b1_.load(), b2_.load(), a1_.load(), a2_.load()};
    }

private:
    struct Channel {
        int64_t x1 = 0, x2 = 0, y1 = 0, y2 = 0; // sample values times 512
        int64_t remainder = 0;                  // what the last shift by 24 dropped
    };

    void computeCoefficients_() noexcept;

    static constexpr float kSampleRate = 44100.0f;
    // Written one after another; a frame may see a mix of old and new ones.
    std::atomic<int32_t> b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    std::array<Channel, 2> channels_{};
};

} // namespace velmar::sorvik::plugin::cadrix::effects
