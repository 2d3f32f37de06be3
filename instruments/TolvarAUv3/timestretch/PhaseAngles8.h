// The stretcher's angles, sines and cosines eight bins at a time where AVX2 runs: each lane
// the same operations in the same order as PhaseAngles.h's four lanes, so bit for bit theirs.
// Each helper is compiled for AVX2 and inlined into a caller compiled for it.
#pragma once

#if defined(__x86_64__)

#include <cstring>

#include "PhaseWrap.h"
#include "synth/Lane8.h"

namespace verrickProTSM::lanes8 {

using namespace velmar::sorvik::plugin::synth::lane8;

SORVIK_LANE8 F8 Load(const float* p) noexcept {
    F8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
SORVIK_LANE8 void Store(float* p, F8 v) noexcept {
    std::memcpy(p, &v, sizeof v);
}

// roundHalfAway, lane by lane.
SORVIK_LANE8 F8 roundHalfAway(F8 x) noexcept {
    const I8 sign = reinterpret_cast<I8>(x) & Splat8(int32_t(0x80000000));
    const F8 whole = ToFloat8(__builtin_convertvector(x, I8));
    const F8 t = reinterpret_cast<F8>((reinterpret_cast<I8>(whole) & Splat8(0x7fffffff)) | sign);
    const F8 d = x - t;
    const F8 rounded = d >= 0.5f ? t + 1.0f : (d <= -0.5f ? t - 1.0f : t);
    return Abs8(x) < 8388608.0f ? rounded : x;
}

// wrapPhase, lane by lane.
SORVIK_LANE8 F8 wrapPhase(F8 x) noexcept {
    return x - 6.2831855f * roundHalfAway(x * 0.15915494f);
}

// atan2Lanes of finite lanes.
SORVIK_LANE8 F8 atan2Lanes(F8 y, F8 x) noexcept {
    const F8 ax = Abs8(x), ay = Abs8(y);
    const F8 low = Min8(ax, ay), high = Max8(ax, ay);
    const M8 zero = high == 0.0f;
    const F8 s = zero ? Splat8(0.0f) : low / (zero ? Splat8(1.0f) : high);
    const F8 t = s * s;
    F8 u = Splat8(2.82363896258175373077393e-3f);
    u = u * t + -1.59569028764963150024414e-2f;
    u = u * t + 4.25049886107444763183594e-2f;
    u = u * t + -7.48900920152664184570312e-2f;
    u = u * t + 1.06347933411598205566406e-1f;
    u = u * t + -1.42027363181114196777344e-1f;
    u = u * t + 1.99926957488059997558594e-1f;
    u = u * t + -3.33331018686294555664062e-1f;
    F8 angle = s + s * (t * u);
    angle = ay > ax ? 1.57079637f - angle : angle;
    const I8 sx = reinterpret_cast<I8>(x) & Splat8(int32_t(0x80000000));
    const I8 sy = reinterpret_cast<I8>(y) & Splat8(int32_t(0x80000000));
    angle = sx != 0 ? 3.14159274f - angle : angle;
    return reinterpret_cast<F8>(reinterpret_cast<I8>(angle) | sy);
}

// sincosLanes of lanes |x| < 8192.
SORVIK_LANE8 void sincosLanes(F8 x, F8& sine, F8& cosine) noexcept {
    const I8 j = __builtin_convertvector(roundHalfAway(x * 0.63661977f), I8);
    const F8 q = ToFloat8(j);
    const F8 y = ((x - q * 1.5703125f) - q * 4.837512969970703125e-4f) - q * 7.54978995489188216e-8f;
    const F8 z = y * y;
    const F8 s = y + y * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
    const F8 c = 1.0f - 0.5f * z +
                 z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
    const M8 odd = (j & 1) != 0;
    const F8 sinePart = odd ? c : s, cosinePart = odd ? s : c;
    const U8 u = reinterpret_cast<U8>(j);
    const U8 sineSign = (u & 2u) << 30, cosineSign = ((u + 1u) & 2u) << 30;
    sine = reinterpret_cast<F8>(reinterpret_cast<U8>(sinePart) ^ sineSign);
    cosine = reinterpret_cast<F8>(reinterpret_cast<U8>(cosinePart) ^ cosineSign);
}

SORVIK_LANE8 F8 sqrtLanes(F8 x) noexcept {
    return reinterpret_cast<F8>(_mm256_sqrt_ps(reinterpret_cast<__m256>(x)));
}

} // namespace verrickProTSM::lanes8

#endif
