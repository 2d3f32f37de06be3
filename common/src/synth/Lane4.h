#pragma once

// Four-lane vector arithmetic for the tone generators' per-sample kernels.
//
// The tone generators keep their voices in groups of four lanes, each field of a group a
// four-element array. The types here hold one such array in a vector register, written
// with the compiler's generic vector extensions, so one source compiles to SSE2 on x86-64
// and to NEON on 64-bit Arm. Operators work lane by lane (+ - * / on F4, integer
// arithmetic that wraps on I4 and U4, & | ^ << >> on the integer types); comparisons give
// a mask (M4): all bits set in the lanes where they hold, 0 elsewhere.
//
// Rules the kernels rely on to equal their portable scalar versions:
// - Arithmetic rounds as the scalar float arithmetic does, lane by lane; write expressions
//   in the scalar kernel's order and the lanes come out bit for bit the same (on targets
//   that fuse multiply-adds they may differ in the last bit).
// - Min, Max and Clamp are the selects `a < b ? a : b` (and so on), so they treat NaN as
//   the scalar comparisons do.
// - Load and Store accept any four-byte alignment (group fields are packed arrays).

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmar::sorvik::plugin::synth::lane4 {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U4 = uint32_t __attribute__((vector_size(16)));
using M4 = I4;

inline constexpr int kLanes = 4;

inline F4 Load(const float* p) noexcept {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline I4 Load(const int32_t* p) noexcept {
    I4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline U4 Load(const uint32_t* p) noexcept {
    U4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(float* p, F4 v) noexcept {
    std::memcpy(p, &v, sizeof v);
}
inline void Store(int32_t* p, I4 v) noexcept {
    std::memcpy(p, &v, sizeof v);
}
inline void Store(uint32_t* p, U4 v) noexcept {
    std::memcpy(p, &v, sizeof v);
}

inline F4 Splat(float x) noexcept {
    return F4{x, x, x, x};
}
inline I4 Splat(int32_t x) noexcept {
    return I4{x, x, x, x};
}

// Lane n of the mask is set when bit n of bits is.
inline M4 LaneMask(uint32_t bits) noexcept {
    const I4 bit{1, 2, 4, 8};
    return (Splat(int32_t(bits)) & bit) != 0;
}
// Whether any / every lane of a mask is set. On SSE2 one sign-bit gather and a compare,
// where the lane-by-lane form costs several shuffles in the kernels' hottest tests.
inline bool Any(M4 m) noexcept {
#if defined(__SSE2__)
    return _mm_movemask_ps(reinterpret_cast<__m128>(m)) != 0;
#else
    return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
}
inline bool All(M4 m) noexcept {
#if defined(__SSE2__)
    return _mm_movemask_ps(reinterpret_cast<__m128>(m)) == 0xF;
#else
    return (m[0] & m[1] & m[2] & m[3]) != 0;
#endif
}

// Bit n set when lane n of the mask is: the inverse of LaneMask.
inline uint32_t Bits(M4 m) noexcept {
#if defined(__SSE2__)
    return uint32_t(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
    return uint32_t((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

// m ? a : b, lane by lane.
inline F4 Select(M4 m, F4 a, F4 b) noexcept {
    return m ? a : b;
}
inline I4 Select(M4 m, I4 a, I4 b) noexcept {
    return m ? a : b;
}
inline U4 Select(M4 m, U4 a, U4 b) noexcept {
    return m ? a : b;
}

// a < b ? a : b and a > b ? a : b: one instruction each on SSE, whose minimum and maximum
// are defined by exactly these comparisons (NaN in either gives b).
inline F4 Min(F4 a, F4 b) noexcept {
#if defined(__SSE2__)
    return reinterpret_cast<F4>(_mm_min_ps(reinterpret_cast<__m128>(a), reinterpret_cast<__m128>(b)));
#else
    return a < b ? a : b;
#endif
}
inline F4 Max(F4 a, F4 b) noexcept {
#if defined(__SSE2__)
    return reinterpret_cast<F4>(_mm_max_ps(reinterpret_cast<__m128>(a), reinterpret_cast<__m128>(b)));
#else
    return a > b ? a : b;
#endif
}
// x < lo ? lo : (x > hi ? hi : x): NaN passes through.
inline F4 Clamp(F4 x, float lo, float hi) noexcept {
    return Max(Splat(lo), Min(Splat(hi), x));
}
inline F4 Abs(F4 x) noexcept {
    const I4 bits = reinterpret_cast<I4>(x) & Splat(int32_t(0x7FFFFFFF));
    return reinterpret_cast<F4>(bits);
}

// Signed 32-bit to float, rounded to nearest (as the scalar conversion).
inline F4 ToFloat(I4 v) noexcept {
    return __builtin_convertvector(v, F4);
}

// Four signed 16-bit values to float (exact).
inline F4 LoadInt16(const int16_t* p) noexcept {
    using S4 = int16_t __attribute__((vector_size(8)));
    S4 v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(__builtin_convertvector(v, I4), F4);
}

// Rows a, b, c, d become columns: afterwards a holds lane 0 of each, b lane 1, and so on.
inline void Transpose(F4& a, F4& b, F4& c, F4& d) noexcept {
    const F4 ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const F4 cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5), cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// ((lane 0 + lane 1) + (lane 2 + lane 3)).
inline float Sum(F4 v) noexcept {
    return (v[0] + v[1]) + (v[2] + v[3]);
}

// {a0 + a1, a2 + a3, b0 + b1, b2 + b3}.
inline F4 PairSums(F4 a, F4 b) noexcept {
#if defined(__clang__)
    return __builtin_shufflevector(a, b, 0, 2, 4, 6) + __builtin_shufflevector(a, b, 1, 3, 5, 7);
#else
    return __builtin_shuffle(a, b, I4{0, 2, 4, 6}) + __builtin_shuffle(a, b, I4{1, 3, 5, 7});
#endif
}

// {Sum(a), Sum(b), Sum(c), Sum(d)}, in the same order of additions, with a few shuffles.
inline F4 Sums(F4 a, F4 b, F4 c, F4 d) noexcept {
    return PairSums(PairSums(a, b), PairSums(c, d));
}

} // namespace velmar::sorvik::plugin::synth::lane4
