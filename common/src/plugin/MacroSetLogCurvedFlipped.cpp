/*
 * Scales the squared distance from 1: ends 0 and 1 give 0.25 at 0.5.
 */
#include "plugin/MacroSetLogCurvedFlipped.h"

#include <cmath>

namespace velmar::pelk {

float MacroSetLogCurvedFlipped::getValue(float x) const noexcept {
    const float d = x - 1.0f;
    return std::fma(to_ - from_, d * d, from_);
}

} // namespace velmar::pelk
