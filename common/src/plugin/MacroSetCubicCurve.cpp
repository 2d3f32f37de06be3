/*
 * Squares the distance from 0.5 but keeps its sign; doubled, it spans -0.5 to 0.5 around the
 * midpoint.
 */
#include "plugin/MacroSetCubicCurve.h"

#include <cmath>

namespace velmar::pelk {

float MacroSetCubicCurve::getValue(float x) const noexcept {
    const float d = x - 0.5f;
    const float s = x > 0.5f ? d * d : -(d * d);
    return std::fma(s * 2.0f, to_ - from_, (from_ + to_) * 0.5f);
}

} // namespace velmar::pelk
