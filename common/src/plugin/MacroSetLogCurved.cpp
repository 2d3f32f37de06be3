/*
 * Uses the squared distance from 1: ends 0 and 1 give 0.75 at 0.5.
 */
#include "plugin/MacroSetLogCurved.h"

#include <cmath>

namespace velmar::pelk {

float MacroSetLogCurved::getValue(float x) const noexcept {
    const float d = x - 1.0f;
    return std::fma(from_ - to_, d * d, to_);
}

} // namespace velmar::pelk
