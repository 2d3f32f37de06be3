#pragma once

// The four-lane vector forms of the oscillator kernels in HespaOscillatorKernels.h (the
// plain kernel, cross-modulation and sync), shared by Hespa, Soltra and Wenlo and written
// with synth/Lane4.h: one voice group per step, the same arithmetic in the same order as
// the portable kernels, changing only the lanes whose active bit is set.
//
// A vector waveform set is a type with
//   static F4 Wave4(int waveform, const Group& g, int k, I4 phase);
// giving the waveform of all four lanes of VCO k at their phases, as its portable set does.
// HespaWaves4 is the one of Hespa's waveforms (HespaKernels::Wave).

#include <climits>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaTG.h"
#include "synth/Lane4.h"
#include "synth/Limiter35.h"

namespace velmar::sorvik::plugin::hespa::vector_oscillator_kernels {

using namespace synth::lane4;
using Group = HespaTG::VOICE_PARAM;
using Context = HespaTG::KERNEL_CONTEXT;

inline constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline I4 WrapSub(I4 a, I4 b) noexcept {
    return reinterpret_cast<I4>(reinterpret_cast<U4>(a) - reinterpret_cast<U4>(b));
}

inline F4 Clamp1(F4 x) noexcept {
    return Clamp(x, -1.0f, 1.0f);
}

// One group in four-lane registers, as the steps of HespaLaneSteps.inc take it.
struct Lanes4 {
    Group& g;
    template <class Field> F4 Get(Field f) const noexcept { return Load(f(g)); }
    template <class Field> I4 GetI(Field f) const noexcept { return Load(f(g)); }
    template <class Field> U4 GetU(Field f) const noexcept { return Load(f(g)); }
    template <class Field> void Put(Field f, F4 v) const noexcept { Store(f(g), v); }
    template <class Field> void PutI(Field f, I4 v) const noexcept { Store(f(g), v); }
    template <class Field> void PutU(Field f, U4 v) const noexcept { Store(f(g), v); }
    I4 Active() const noexcept { return LaneMask(g.activeMask); }
    I4 Heard(F4 level) const noexcept {
        return synth::lane4::Splat(Any(level != 0.0f) ? int32_t(-1) : int32_t(0));
    }
    bool AnyOf(I4 m) const noexcept { return Any(m); }
    // One group: heard in one lane is heard in all.
    F4 Only(I4, F4 x) const noexcept { return x; }
    I4 Only(I4, I4 x) const noexcept { return x; }
    void Add(F4& sum, F4 v) const noexcept { sum += v; }
    F4 Splat(float x) const noexcept { return synth::lane4::Splat(x); }
    I4 SplatI(int32_t x) const noexcept { return synth::lane4::Splat(x); }
    static void GatherPair(const float* table, I4 i, F4& low, F4& high) noexcept {
        low = F4{table[i[0]], table[i[1]], table[i[2]], table[i[3]]};
        high = F4{table[i[0] + 1], table[i[1] + 1], table[i[2] + 1], table[i[3] + 1]};
    }
    // Every ramp moves, so no level is asked for as standing.
    static constexpr bool Moves(unsigned) noexcept { return true; }
    static I4 StandingHeard(int) noexcept { return I4{}; }
};

namespace four {
using V = F4;
using IV = I4;
using UV = U4;
using Lanes = Lanes4;
#include "HespaAUv3/HespaLaneSteps.inc"
} // namespace four

// The waveforms of a set (HespaKernels::WaveSet).
template <HespaKernels::WaveSet Set> struct SetWaves4 {
    static F4 Wave4(int waveform, const Group& g, int k, I4 phase) noexcept {
        // The waveform only reads the group.
        return four::WaveOf<Set>(waveform, Lanes4{const_cast<Group&>(g)}, k, phase);
    }
};
// Hespa's waveforms (as HespaKernels::Wave); waveform step 4 is a sine when Sine4 is set
// (its VPM set, and Wenlo's in every mode), otherwise 0.
template <bool Sine4>
using HespaWaves4 = SetWaves4<Sine4 ? HespaKernels::WaveSet::kHespaSine : HespaKernels::WaveSet::kHespa>;

// Four free oscillators. An oscillator at level 0 in every lane is not heard: its phase
// moves, its waveform costs nothing.
template <class Waves4> void PlainVector(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask != 0)
            four::PlainStep(Lanes4{g},
                            [&](int k, I4 phase) { return Waves4::Wave4(ctx.waveform[k], g, k, phase); });
    }
}

// Cross-modulation and sync as the portable Modulated: VCO 1 (and VCO 3 in DOUBLE mode)
// drive the others.
template <class Waves4, bool Sync, bool XMod, bool Single>
void ModulatedVector(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask != 0)
            four::ModulatedStep<Sync, XMod, Single>(
                Lanes4{g}, [&](int k, I4 phase) { return Waves4::Wave4(ctx.waveform[k], g, k, phase); });
    }
}

// Jaspin's two master/slave pairs, always synced and cross-modulated.
template <class Waves4> void SyncPairsVector(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask != 0)
            four::SyncPairsStep(Lanes4{g},
                                [&](int k, I4 phase) { return Waves4::Wave4(ctx.waveform[k], g, k, phase); });
    }
}

// trunc(y x 2^31 x level) in double precision (exact for two floats), saturated to 32 bits;
// NaN gives 0.
#if defined(__SSE2__)
inline __m128i DepthOffsetHalf(__m128 y, __m128 level) noexcept {
    __m128d p = _mm_mul_pd(_mm_mul_pd(_mm_cvtps_pd(y), _mm_set1_pd(2147483648.0)), _mm_cvtps_pd(level));
    p = _mm_and_pd(p, _mm_cmpord_pd(p, p));
    p = _mm_max_pd(_mm_min_pd(p, _mm_set1_pd(double(INT_MAX))), _mm_set1_pd(double(INT_MIN)));
    return _mm_cvttpd_epi32(p);
}

inline I4 DepthOffset(F4 y, F4 level) noexcept {
    const __m128 yf = reinterpret_cast<__m128>(y);
    const __m128 lf = reinterpret_cast<__m128>(level);
    const __m128i low = DepthOffsetHalf(yf, lf);
    const __m128i high = DepthOffsetHalf(_mm_movehl_ps(yf, yf), _mm_movehl_ps(lf, lf));
    return reinterpret_cast<I4>(_mm_unpacklo_epi64(low, high));
}
#else
inline I4 DepthOffset(F4 y, F4 level) noexcept {
    using D4 = double __attribute__((vector_size(32)));
    using L4 = long long __attribute__((vector_size(32)));
    const D4 p = __builtin_convertvector(y, D4) * 2147483648.0 * __builtin_convertvector(level, D4);
    const L4 nan = p != p;
    const L4 low = (p > double(INT_MIN)) == 0;
    const L4 high = p >= double(INT_MAX);
    const D4 zero = {0.0, 0.0, 0.0, 0.0};
    const I4 t = __builtin_convertvector((low | high) ? zero : p, I4);
    const I4 lowMask = __builtin_convertvector(low & ~nan, I4);
    const I4 highMask = __builtin_convertvector(high, I4);
    return Select(highMask, Splat(int32_t(INT_MAX)), Select(lowMask, Splat(int32_t(INT_MIN)), t));
}
#endif

// VPM as the portable PhaseModulated, the carriers heard at `gain`.
template <class Waves4>
void VpmVector(const Context& ctx, int groups, Group* const* group, float gain) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask != 0)
            four::VpmStep(
                Lanes4{g}, gain, [&](int k, I4 phase) { return Waves4::Wave4(ctx.waveform[k], g, k, phase); },
                DepthOffset);
    }
}

// The voice kernel with the limiter in the "VQ40" loop (Rillet's); every other filter type
// as the family's voice kernel.
inline void LimiterTGVector(const Context& ctx, int groups, Group* const* group, float* left,
                            float* right) noexcept {
    const float* const table = sorvik::synth::Limiter35Table().data();
    F4 sumL = Splat(0.0f);
    F4 sumR = Splat(0.0f);
    for (int gi = 0; gi < groups; ++gi)
        if (group[gi]->activeMask != 0)
            four::LimiterVoiceStep(Lanes4{*group[gi]}, ctx.filterType, HespaKernels::kLimiterInputScale,
                                   table, sumL, sumR);
    *left = Sum(sumL);
    *right = Sum(sumR);
}

} // namespace velmar::sorvik::plugin::hespa::vector_oscillator_kernels
