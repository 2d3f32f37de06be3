// The parameter smoother of the Ismer oscillators and output stages: a one-pole glide that
// takes its feedback from the value three steps back. Its value is y1.
#pragma once

#include <cstdint>

#include "IsmerFixed.h"

namespace velmar::sorvik::plugin::ismer {

class IsmerSmoother {
public:
    void Step() noexcept {
        if (settled_)
            return;
        const int32_t v = mulShift(b_, y3_, 23) + mulShift(a_, target_, 23);
        y3_ = y2_;
        y2_ = y1_;
        y1_ = v;
        if (v == target_) {
            y3_ = y2_ = y1_ = target_;
            settled_ = true;
        }
    }
    void Jump(int32_t value) noexcept {
        y3_ = y2_ = y1_ = target_ = value;
        settled_ = true;
    }
    void SetTarget(int32_t value) noexcept {
        target_ = value;
        settled_ = false;
    }
    int32_t Value() const noexcept { return y1_; }
    int32_t Target() const noexcept { return target_; }
    bool Settled() const noexcept { return settled_; }

private:
    int32_t a_ = 65536;
    int32_t b_ = 8323071;
    bool settled_ = true;
    int32_t y3_ = 0, y2_ = 0, y1_ = 0;
    int32_t target_ = 0;
};

} // namespace velmar::sorvik::plugin::ismer
