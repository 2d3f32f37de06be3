/*
 * Evaluates from 'to' downward: ends 0 and 10 give 7.5 at 0.25.
 */
#include "plugin/MacroSetLinearFlipped.h"

#include <cmath>

namespace velmar::pelk {

float MacroSetLinearFlipped::getValue(float x) const noexcept {
    return std::fma(from_ - to_, x, to_);
}

} // namespace velmar::pelk
