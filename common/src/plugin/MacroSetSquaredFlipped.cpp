/*
 * Subtracts the squared share from 'to': ends 0 and 1 give 0.75 at 0.5.
 */
#include "plugin/MacroSetSquaredFlipped.h"

#include <cmath>

namespace velmar::pelk {

float MacroSetSquaredFlipped::getValue(float x) const noexcept {
    return std::fma(from_ - to_, x * x, to_);
}

} // namespace velmar::pelk
