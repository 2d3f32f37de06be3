#pragma once

// One-pole glide of a Q15 control value. The state keeps the value shifted
// left by a further 15 bits so the per-frame step keeps its fraction:
// s += k * (target - (s >> 15)), k = 102 (about 321 frames, 7.3 ms at 44.1 kHz)
// or 32767 in fast mode, where the value lands on its target in one frame.

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

struct Fx16Glide {
    static constexpr int64_t kSlowCoefficient = 102;
    static constexpr int64_t kFastCoefficient = 32767;

    int64_t state = 0;  // Q30
    int32_t target = 0; // Q15

    int32_t step(bool fast) noexcept {
        const int64_t k = fast ? kFastCoefficient : kSlowCoefficient;
        state += k * (target - (state >> 15));
        return value();
    }
    int32_t value() const noexcept { return static_cast<int32_t>(state >> 15); }
    // Lets the state jump to its target, as a reset does.
    void settle() noexcept { state = static_cast<int64_t>(target) * 32768; }
};

} // namespace velmar::sorvik::plugin::cadrix::effects
