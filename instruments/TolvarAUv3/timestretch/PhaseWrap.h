// The principal value of a phase, x - 2 pi n with n the integer nearest to x / (2 pi)
// (halves away from zero), in the single precision the stretcher works in.
#pragma once

#include <cmath>
#include <cstdint>

#include "synth/Lane4.h"

namespace verrickProTSM {

// std::round(x) inline (a library call on SSE2): the nearest integer, halves away from zero,
// the sign of zero kept.
inline float roundHalfAway(float x) noexcept {
    if (!(std::fabs(x) < 8388608.0f))
        return x;
    const float t = std::copysign(float(int32_t(x)), x);
    const float d = x - t;
    return d >= 0.5f ? t + 1.0f : d <= -0.5f ? t - 1.0f : t;
}

inline float wrapPhase(float x) noexcept {
    return x - 6.2831855f * roundHalfAway(x * 0.15915494f);
}

namespace lanes = velmar::sorvik::plugin::synth::lane4;

// roundHalfAway and wrapPhase in four lanes, each lane bit for bit the scalar's.
inline lanes::F4 roundHalfAway(lanes::F4 x) noexcept {
    using lanes::F4;
    using lanes::I4;
    using lanes::Splat;
    const I4 sign = reinterpret_cast<I4>(x) & Splat(int32_t(0x80000000));
    const F4 whole = lanes::ToFloat(__builtin_convertvector(x, I4));
    const F4 t = reinterpret_cast<F4>((reinterpret_cast<I4>(whole) & Splat(0x7fffffff)) | sign);
    const F4 d = x - t;
    const F4 rounded = lanes::Select(d >= 0.5f, t + 1.0f, lanes::Select(d <= -0.5f, t - 1.0f, t));
    return lanes::Select(lanes::Abs(x) < 8388608.0f, rounded, x);
}

inline lanes::F4 wrapPhase(lanes::F4 x) noexcept {
    return x - 6.2831855f * roundHalfAway(x * 0.15915494f);
}

} // namespace verrickProTSM
