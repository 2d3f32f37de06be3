#pragma once

// The two glides of an effect whose two edit parameters give a pair of targets:
// both are aimed together when new targets go live, and land at once on a reset.

#include "effects/Fx16Glide.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

struct Fx16GlidePair {
    Fx16Glide first{};
    Fx16Glide second{};

    void aim(int32_t firstTarget, int32_t secondTarget) noexcept {
        first.target = firstTarget;
        second.target = secondTarget;
    }
    void settle(int32_t firstTarget, int32_t secondTarget) noexcept {
        aim(firstTarget, secondTarget);
        first.settle();
        second.settle();
    }
};

} // namespace velmar::sorvik::plugin::cadrix::effects
