/*
 * Squares x before scaling: ends 0 and 1 give 0.25 at 0.5.
 */
#include "plugin/MacroSetSquared.h"

#include <cmath>

namespace velmar::pelk {

float MacroSetSquared::getValue(float x) const noexcept {
    return std::fma(to_ - from_, x * x, from_);
}

} // namespace velmar::pelk
