// The angles the stretcher takes from its spectra, four bins at a time, bit for bit what
// std::atan2 gives in single precision: the lanes run the same reductions,
// polynomial and quadrant steps as the scalar library in the same order, a zero x or y
// takes the library's value on its axis, and a lane whose ratio lies outside the
// polynomial's range (an infinity, NaN, x = 1, a ratio beyond 2^25 or below 2^-29) is left
// to std::atan2. The sine and cosine it turns phases
// back into bins with, four at a time, are not the library's bit for bit but within 2^-23
// (a unit in the last place of 1) of them for |x| below 2^13.
#pragma once

#include <cmath>
#include <cstdint>

#include "PhaseWrap.h"

namespace verrickProTSM {

// atan(x) of lanes 2^-29 <= x < 2^25.
inline lanes::F4 atanPositive(lanes::F4 x) noexcept {
    using lanes::F4;
    using lanes::Select;
    using lanes::Splat;
    const lanes::I4 bits = reinterpret_cast<lanes::I4>(x);
    const F4 one = Splat(1.0f), onePointFive = Splat(1.5f);
    // Below 7/16 the polynomial takes x itself; above it, x around 0.5, 1, 1.5 or infinity.
    const lanes::M4 small = bits < 0x3ee00000;
    const lanes::M4 half = bits < 0x3f300000, unit = bits < 0x3f980000, threeHalves = bits < 0x401c0000;
    const F4 numerator = Select(half, Splat(2.0f) * x - one,
                                Select(unit, x - one, Select(threeHalves, x - onePointFive, -one)));
    const F4 denominator =
        Select(half, Splat(2.0f) + x, Select(unit, x + one, Select(threeHalves, one + onePointFive * x, x)));
    const F4 t = Select(small, x, numerator / denominator);
    const F4 high = Select(half, Splat(4.6364760399e-01f),
                           Select(unit, Splat(7.8539812565e-01f),
                                  Select(threeHalves, Splat(9.8279368877e-01f), Splat(1.5707962513e+00f))));
    const F4 low = Select(half, Splat(5.0121582440e-09f),
                          Select(unit, Splat(3.7748947079e-08f),
                                 Select(threeHalves, Splat(3.4473217170e-08f), Splat(7.5497894159e-08f))));
    const F4 z = t * t, w = z * z;
    const F4 odd =
        z * (3.3333334327e-01f +
             w * (1.4285714924e-01f +
                  w * (9.0908870101e-02f +
                       w * (6.6610731184e-02f + w * (4.9768779427e-02f + w * 1.6285819933e-02f)))));
    const F4 even = w * (-2.0000000298e-01f +
                         w * (-1.1111110449e-01f +
                              w * (-7.6918758452e-02f + w * (-5.8335702866e-02f + w * -3.6531571299e-02f))));
    return Select(small, t - t * (odd + even), high - ((t * (odd + even) - low) - t));
}

// std::atan2(y, x), lane by lane.
inline lanes::F4 atan2Lanes(lanes::F4 y, lanes::F4 x) noexcept {
    using lanes::F4;
    using lanes::I4;
    using lanes::Splat;
    const I4 hy = reinterpret_cast<I4>(y), hx = reinterpret_cast<I4>(x);
    const I4 iy = hy & 0x7fffffff, ix = hx & 0x7fffffff;
    const F4 ratio = reinterpret_cast<F4>(iy) / reinterpret_cast<F4>(ix);
    const I4 ir = reinterpret_cast<I4>(ratio);
    const I4 exponents = (iy - ix) >> 23;
    const lanes::M4 ordinary = (iy != 0) & (iy < 0x7f800000) & (ix != 0) & (ix < 0x7f800000) &
                               (hx != 0x3f800000) & (exponents < 20) & (exponents > -20) &
                               (ir >= 0x31000000) & (ir < 0x4c000000);
    const F4 z = atanPositive(ratio);
    const F4 pi = Splat(3.1415927410e+00f), piLow = Splat(-8.7422776573e-08f);
    const lanes::M4 negativeY = hy < 0, negativeX = hx < 0;
    F4 angle = lanes::Select(negativeX, lanes::Select(negativeY, (z - piLow) - pi, pi - (z - piLow)),
                             lanes::Select(negativeY, -z, z));
    if (!lanes::All(ordinary)) {
        // A zero y (x not NaN) gives 0 or pi, a zero x (y not NaN) pi/2, signed as y: the
        // values the library returns there (an empty bin, the real bins at 0 and half the rate).
        const lanes::M4 zeroY = (iy == 0) & (ix <= 0x7f800000);
        const lanes::M4 zeroX = (ix == 0) & (iy != 0) & (iy <= 0x7f800000);
        const I4 onAxis = lanes::Select(zeroY, lanes::Select(negativeX, Splat(int32_t(0x40490fdb)), Splat(0)),
                                        Splat(int32_t(0x3fc90fdb)));
        const lanes::M4 axis = zeroY | zeroX;
        angle = lanes::Select(axis, reinterpret_cast<F4>(onAxis | (hy & Splat(int32_t(0x80000000)))), angle);
        const uint32_t handled = lanes::Bits(ordinary | axis);
        for (int j = 0; j < 4; ++j)
            if (!(handled >> j & 1))
                angle[j] = std::atan2(y[j], x[j]);
    }
    return angle;
}

// out[j] = std::atan2(y[j], x[j]) for j < 4.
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
