// The angles the stretcher takes from its spectra, four bins at a time: atan2 of finite
// values within 4e-7 of the exact angle (a few units in the last place), the library's
// value on either axis and at zero (signed as y, pi for a negative x). The sine and cosine
// it turns phases back into bins with, four at a time, are not the library's bit for bit
// but within 2^-23 (a unit in the last place of 1) of them for |x| below 2^13.
#pragma once

#include <cmath>
#include <cstdint>

#include "PhaseWrap.h"

namespace verrickProTSM {

// atan2(y, x) of finite lanes: the smaller of |x| and |y| over the larger (one division),
// a minimax odd polynomial for atan on [0, 1], then the octant from the swap and the signs.
inline lanes::F4 atan2Lanes(lanes::F4 y, lanes::F4 x) noexcept {
    using lanes::F4;
    using lanes::I4;
    const F4 ax = lanes::Abs(x), ay = lanes::Abs(y);
    const F4 low = lanes::Min(ax, ay), high = lanes::Max(ax, ay);
    const lanes::M4 zero = high == 0.0f;
    const F4 s = lanes::Select(zero, lanes::Splat(0.0f), low / lanes::Select(zero, lanes::Splat(1.0f), high));
    const F4 t = s * s;
    F4 u = lanes::Splat(2.82363896258175373077393e-3f);
    u = u * t + -1.59569028764963150024414e-2f;
    u = u * t + 4.25049886107444763183594e-2f;
    u = u * t + -7.48900920152664184570312e-2f;
    u = u * t + 1.06347933411598205566406e-1f;
    u = u * t + -1.42027363181114196777344e-1f;
    u = u * t + 1.99926957488059997558594e-1f;
    u = u * t + -3.33331018686294555664062e-1f;
    F4 angle = s + s * (t * u);
    angle = lanes::Select(ay > ax, 1.57079637f - angle, angle);
    const I4 sx = reinterpret_cast<I4>(x) & lanes::Splat(int32_t(0x80000000));
    const I4 sy = reinterpret_cast<I4>(y) & lanes::Splat(int32_t(0x80000000));
    angle = lanes::Select(sx != 0, 3.14159274f - angle, angle);
    return reinterpret_cast<F4>(reinterpret_cast<I4>(angle) | sy);
}

// out[j] = atan2(y[j], x[j]) for j < 4.
inline void atan2Lanes(const float* y, const float* x, float* out) noexcept {
    lanes::Store(out, atan2Lanes(lanes::Load(y), lanes::Load(x)));
}

// Sine and cosine of lanes |x| < 8192: x less the nearest multiple j of pi/2 (in three
// parts, so the remainder keeps its precision), the two polynomials on [-pi/4, pi/4], and
// the quadrant j mod 4 choosing and signing them.
inline void sincosLanes(lanes::F4 x, lanes::F4& sine, lanes::F4& cosine) noexcept {
    using lanes::F4;
    using lanes::I4;
    const I4 j = __builtin_convertvector(roundHalfAway(x * 0.63661977f), I4);
    const F4 q = lanes::ToFloat(j);
    const F4 y = ((x - q * 1.5703125f) - q * 4.837512969970703125e-4f) - q * 7.54978995489188216e-8f;
    const F4 z = y * y;
    const F4 s = y + y * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
    const F4 c = 1.0f - 0.5f * z +
                 z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
    const lanes::M4 odd = (j & 1) != 0;
    const F4 sinePart = lanes::Select(odd, c, s), cosinePart = lanes::Select(odd, s, c);
    const lanes::U4 u = reinterpret_cast<lanes::U4>(j);
    const lanes::U4 sineSign = (u & 2u) << 30, cosineSign = ((u + 1u) & 2u) << 30;
    sine = reinterpret_cast<F4>(reinterpret_cast<lanes::U4>(sinePart) ^ sineSign);
    cosine = reinterpret_cast<F4>(reinterpret_cast<lanes::U4>(cosinePart) ^ cosineSign);
}

// std::sqrt, lane by lane (both round the exact root).
inline lanes::F4 sqrtLanes(lanes::F4 x) noexcept {
#if defined(__SSE2__)
    return reinterpret_cast<lanes::F4>(_mm_sqrt_ps(reinterpret_cast<__m128>(x)));
#else
    return lanes::F4{std::sqrt(x[0]), std::sqrt(x[1]), std::sqrt(x[2]), std::sqrt(x[3])};
#endif
}

} // namespace verrickProTSM
