#pragma once

// Eight-lane AVX2 arithmetic for the kernels that take two voice groups side by side: lanes
// 0-3 hold the first group, 4-7 the second. Each helper is compiled for AVX2 and inlined
// into its caller, which must itself be compiled for AVX2 (the kernels choose it through
// `vector_type()`). Min, Max and Clamp are the AVX2 min/max instructions, which give the
// four-lane selects' results lane by lane, NaN included.

#include "synth/Lane4.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define SORVIK_LANE8 __attribute__((target("avx2"), always_inline)) inline

namespace velmar::sorvik::plugin::synth::lane8 {

using lane4::F4;
using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));
using U8 = uint32_t __attribute__((vector_size(32)));
using M8 = I8;

// Two four-lane arrays as one register and back; built from register halves (a pair of
// 16-byte stores read back as one 32-byte load would stall store forwarding).
template <typename V, typename T> SORVIK_LANE8 V Load2(const T* a, const T* b) noexcept {
    const auto low = lane4::Load(a);
    const auto high = lane4::Load(b);
    return reinterpret_cast<V>(__builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7));
}
template <typename V, typename T> SORVIK_LANE8 void Store2(T* a, T* b, V v) noexcept {
    lane4::Store(a, __builtin_shufflevector(v, v, 0, 1, 2, 3));
    lane4::Store(b, __builtin_shufflevector(v, v, 4, 5, 6, 7));
}
SORVIK_LANE8 F8 Splat8(float x) noexcept {
    return F8{x, x, x, x, x, x, x, x};
}
SORVIK_LANE8 I8 Splat8(int32_t x) noexcept {
    return I8{x, x, x, x, x, x, x, x};
}
SORVIK_LANE8 F4 Low(F8 v) noexcept {
    return __builtin_shufflevector(v, v, 0, 1, 2, 3);
}
SORVIK_LANE8 F4 High(F8 v) noexcept {
    return __builtin_shufflevector(v, v, 4, 5, 6, 7);
}
// Lanes 0-3 set by the bits of a, 4-7 by those of b.
SORVIK_LANE8 M8 LaneMask8(uint32_t a, uint32_t b) noexcept {
    const I8 bit{1, 2, 4, 8, 16, 32, 64, 128};
    return (Splat8(int32_t((a & 15u) | (b & 15u) << 4)) & bit) != 0;
}
SORVIK_LANE8 bool Any8(M8 m) noexcept {
    return _mm256_movemask_ps(reinterpret_cast<__m256>(m)) != 0;
}
SORVIK_LANE8 F8 Min8(F8 a, F8 b) noexcept {
    return reinterpret_cast<F8>(_mm256_min_ps(reinterpret_cast<__m256>(a), reinterpret_cast<__m256>(b)));
}
SORVIK_LANE8 F8 Max8(F8 a, F8 b) noexcept {
    return reinterpret_cast<F8>(_mm256_max_ps(reinterpret_cast<__m256>(a), reinterpret_cast<__m256>(b)));
}
SORVIK_LANE8 F8 Clamp8(F8 x, float lo, float hi) noexcept {
    return Max8(Splat8(lo), Min8(Splat8(hi), x));
}
SORVIK_LANE8 F8 Abs8(F8 x) noexcept {
    return reinterpret_cast<F8>(reinterpret_cast<I8>(x) & Splat8(int32_t(0x7FFFFFFF)));
}
SORVIK_LANE8 F8 ToFloat8(I8 v) noexcept {
    return __builtin_convertvector(v, F8);
}
// base[at] and base[at + 1] of every lane: each lane's eight-byte pair in its own load
// (lanes 0, 1, 4, 5 in one register, 2, 3, 6, 7 in the other, so one in-lane shuffle puts
// them in order). Measured here, eight such loads cost less than two hardware gathers of
// four pairs (docs/kernels.md).
SORVIK_LANE8 void GatherPairs8(const float* base, I8 at, F8& first, F8& second) noexcept {
    const __m128 zero = _mm_setzero_ps();
    auto pair = [&](int a, int b) __attribute__((target("avx2"), always_inline)) {
        return _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(base + at[a])),
                            reinterpret_cast<const __m64*>(base + at[b]));
    };
    const __m256 x = _mm256_set_m128(pair(4, 5), pair(0, 1));
    const __m256 y = _mm256_set_m128(pair(6, 7), pair(2, 3));
    first = reinterpret_cast<F8>(_mm256_shuffle_ps(x, y, 0x88));
    second = reinterpret_cast<F8>(_mm256_shuffle_ps(x, y, 0xDD));
}

} // namespace velmar::sorvik::plugin::synth::lane8

#endif
