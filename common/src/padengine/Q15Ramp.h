// A one-pole ramp of a fixed-point gain or step: each advance moves the current value a
// fixed fraction (factor / 32768) of the remaining distance, and stops when it arrives.
#pragma once

#include <cstdint>

namespace velmar::sorvik::plugin::corvo {

struct Q15Ramp {
    int32_t target = 0;
    int32_t current = 0;
    int64_t accumulator = 0;
    bool moving = false;

    void snap(int32_t value) noexcept {
        target = current = value;
        accumulator = int64_t(value) << 15;
        moving = false;
    }
    void moveTo(int32_t value) noexcept {
        if (value == target)
            return;
        target = value;
        moving = target != current;
    }
    // One step; true when the ramp moved.
    bool advance(int32_t factor) noexcept {
        if (!moving)
            return false;
        accumulator += int64_t(target - current) * factor;
        current = int32_t(accumulator >> 15);
        if (current == target)
            moving = false;
        return true;
    }
};

} // namespace velmar::sorvik::plugin::corvo
