#pragma once

// A tuned feedback comb. Parameter 0 picks the pitch (a semitone a step from
// 32.7 Hz), parameter 1 the feedback; the feedback table is read at the sum of
// both, so higher pitches ring longer for the same setting.

#include "effects/Fx16Kernel.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CombFilter : public Fx16Kernel<CombFilter> {
public:
    static constexpr int32_t kLineLength = 2048;

    CombFilter();

    int32_t setParameter(unsigned long index, int32_t value);
    void reset() noexcept;
    void process(int16_t** io, uint32_t frames) noexcept;

    // Period in samples times 32768, by pitch value 0..127.
    static const std::array<int32_t, 128>& pitchTable();
    // Q31 feedback, by pitch value plus feedback value (0..254).
    static const std::array<int32_t, 256>& feedbackTable();

private:
    void updateTargets_() noexcept;

    std::array<std::array<int32_t, kLineLength>, 2> lines_{}; // Q30
    std::array<int32_t, 2> previous_{};                       // interpolator outputs, Q30
    int32_t write_ = 0;
    int32_t read_ = 0;
    int64_t delay_ = 0;    // samples, Q15
    int64_t feedback_ = 0; // Q31
    std::atomic<int32_t> delayTarget_ = 0;
    std::atomic<int32_t> feedbackTarget_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
