/*
 * Works out how long an animation lasts, counting its delay and repeats.
 */
#include "graphics/Animation.h"

#include <algorithm>
#include <cmath>

namespace ca {

double Animation::totalTime() const
{
    // Tested first, since a zero duration times infinity would be NaN.
    if (std::isinf(repeatCount))
        return kForever;
    // A repeatCount of 0 still means one run.
    return std::max(0.0, delay) + std::max(0.0, duration) * std::max(1.0, repeatCount);
}

} // namespace ca
