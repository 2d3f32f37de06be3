// The principal value of a phase, x - 2 pi n with n the integer nearest to x / (2 pi)
// (halves away from zero), in the single precision the stretcher works in.
#pragma once

#include <cmath>

namespace verrickProTSM {

inline float wrapPhase(float x) noexcept {
    return x - 6.2831855f * std::round(x * 0.15915494f);
}

} // namespace verrickProTSM
