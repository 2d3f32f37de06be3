/*
 * Squares x twice before scaling: with ends 0 and 16, 0.5 gives 1.
 */
#include "plugin/MacroSetBiquadCurve.h"

#include <cmath>

namespace velmar::pelk {

float MacroSetBiquadCurve::getValue(float x) const noexcept {
    const float x2 = x * x;
    return std::fma(to_ - from_, x2 * x2, from_);
}

} // namespace velmar::pelk
