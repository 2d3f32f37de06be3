// The four-lane oscillator kernels of the Wenlo tone generator: the same arithmetic as the
// portable ones in WenloKernels.cpp, one voice group per step, written once with the
// shared four-lane header so that it compiles to SSE2 here and to NEON on 64-bit Arm.
// They change only the lanes whose active bit is set, as the portable kernels do. The VPM
// kernel forms its depth product in double precision (exact for two floats), so its
// phases follow the portable kernel's bit for bit.

#include <climits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "WenloAUv3/WenloKernels.h"
#include "synth/Lane4.h"

namespace velmar::sorvik::plugin::wenlo {

namespace {

using namespace synth::lane4;
using Group = WenloKernels::Group;
using Context = WenloKernels::Context;
#if !defined(__SSE2__)
using D4 = double __attribute__((vector_size(32)));
using L4 = long long __attribute__((vector_size(32)));
#endif

constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline I4 WrapSub(I4 a, I4 b) noexcept {
    return reinterpret_cast<I4>(reinterpret_cast<U4>(a) - reinterpret_cast<U4>(b));
}

inline I4 WrapAdd(I4 a, I4 b) noexcept {
    return reinterpret_cast<I4>(reinterpret_cast<U4>(a) + reinterpret_cast<U4>(b));
}

inline F4 Clamp1(F4 x) noexcept {
    return Clamp(x, -1.0f, 1.0f);
}

// The waveform of all four lanes of VCO k at their phases (as WenloKernels::Wave).
inline F4 Wave4(int waveform, const Group& g, int k, I4 phase) noexcept {
    const F4 x = ToFloat(phase) * kPhaseScale;
    switch (waveform) {
    case 0: {
        const F4 t = 1.0f - 2.0f * Abs(x);
        return t + Load(g.vcoTriShape[k]) * t * t * t;
    }
    case 1:
        return x - Clamp1(x * 128.0f * Load(g.vcoSlope[k]));
    case 2:
    case 3: {
        const F4 slope = Load(g.vcoSlope[k]);
        F4 y = 2.0f * Load(g.vcoPulseWidth[k]) + x;
        y = Select(y > 1.0f, y - 2.0f, y);
        return x - (y + Clamp1(128.0f * slope * x)) + Clamp1(128.0f * slope * y);
    }
    default: {
        const F4 t = 1.0f - 2.0f * Abs(x);
        const F4 t2 = t * t;
        return t * (1.5703203f - 0.6421143f * t2 + 0.07186159f * t2 * t2);
    }
    }
}

inline F4 LevelSum(const Group& g, const F4 out[4]) noexcept {
    return 0.5f * ((Load(g.vcoLevel[0].value) * out[0] + Load(g.vcoLevel[1].value) * out[1]) +
                   (Load(g.vcoLevel[2].value) * out[2] + Load(g.vcoLevel[3].value) * out[3]));
}

// A float in -1..+1 (or NaN) times 2^31 to signed 32-bit, truncated toward zero and
// saturated as the portable kernels' conversion: +1 gives 2^31 - 1, NaN gives 0.
inline I4 SaturateUnit(F4 d) noexcept {
    const F4 s = d * 2147483648.0f;
    const M4 big = s >= 2147483648.0f;
    const M4 nan = s != s;
    const I4 t = __builtin_convertvector(Select(big | nan, Splat(0.0f), s), I4);
    return Select(big, Splat(int32_t(INT_MAX)), t);
}

// trunc(y x 2^31 x level) in double precision, saturated to 32 bits; NaN gives 0.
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

void VcoVector(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask == 0)
            continue;
        const M4 active = LaneMask(g.activeMask);
        F4 out[4];
        for (int k = 0; k < 4; ++k) {
            const I4 old = Load(g.vcoPhase[k]);
            const I4 phase = Select(active, WrapSub(old, Load(g.vcoIncrement[k])), old);
            Store(g.vcoPhase[k], phase);
            // An oscillator at level 0 in every lane is not heard: its phase moves, its
            // waveform costs nothing.
            const F4 level = Load(g.vcoLevel[k].value);
            out[k] = Any(level != 0.0f) ? Wave4(ctx.waveform[k], g, k, phase) : Splat(0.0f);
        }
        Store(g.oscMix, Select(active, LevelSum(g, out), Load(g.oscMix)));
    }
}

// Cross-modulation and sync as the portable modulatedKernel: VCO 1 (and VCO 3 in DOUBLE
// mode) drive the others.
template <bool Sync, bool XMod, bool Single>
void ModulatedVector(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask == 0)
            continue;
        const M4 active = LaneMask(g.activeMask);
        F4 out[4];
        M4 wrapped[4] = {};
        for (int k = 0; k < 4; ++k) {
            const bool driver = k == 0 || (!Single && k == 2);
            const int d = Single ? 0 : (k < 2 ? 0 : 2);
            const I4 old = Load(g.vcoPhase[k]);
            I4 step = Load(g.vcoIncrement[k]);
            if (!driver && XMod)
                step = SaturateUnit(Clamp1(ToFloat(step) * kPhaseScale + Load(g.xmodAmount) * out[d]));
            I4 phase = WrapSub(old, step);
            if (driver)
                wrapped[k] = phase > old;
            else if (Sync)
                phase = Select(wrapped[d], Splat(int32_t(INT_MAX)), phase);
            phase = Select(active, phase, old);
            Store(g.vcoPhase[k], phase);
            out[k] = Wave4(ctx.waveform[k], g, k, phase);
        }
        Store(g.oscMix, Select(active, LevelSum(g, out), Load(g.oscMix)));
    }
}

} // namespace

// Per pair: the modulator steps and its wave, scaled by its level (the depth), moves the
// carrier's phase step; only the carriers are heard. A modulator at depth 0 in every lane
// moves nothing and a carrier at level 0 in every lane is not heard: their waveforms cost
// nothing, their phases still move.
void WenloKernels::VcoVPMDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask == 0)
            continue;
        const M4 active = LaneMask(g.activeMask);
        F4 carrier[2];
        for (int pair = 0; pair < 2; ++pair) {
            const int c = 2 * pair;
            const int m = c + 1;
            const I4 oldM = Load(g.vcoPhase[m]);
            const I4 phaseM = Select(active, WrapSub(oldM, Load(g.vcoIncrement[m])), oldM);
            Store(g.vcoPhase[m], phaseM);
            const F4 depth = Load(g.vcoLevel[m].value);
            const I4 offset = Any(depth != 0.0f) ? DepthOffset(Wave4(ctx.waveform[m], g, m, phaseM), depth)
                                                 : Splat(int32_t(0));
            const I4 oldC = Load(g.vcoPhase[c]);
            const I4 phaseC = Select(active, WrapSub(oldC, WrapAdd(Load(g.vcoIncrement[c]), offset)), oldC);
            Store(g.vcoPhase[c], phaseC);
            const F4 level = Load(g.vcoLevel[c].value);
            carrier[pair] = Any(level != 0.0f) ? Wave4(ctx.waveform[c], g, c, phaseC) : Splat(0.0f);
        }
        const F4 mix =
            0.25f * (Load(g.vcoLevel[0].value) * carrier[0] + Load(g.vcoLevel[2].value) * carrier[1]);
        Store(g.oscMix, Select(active, mix, Load(g.oscMix)));
    }
}

WenloKernels::VcoKernel WenloKernels::VectorOscillatorKernel_(int slot) noexcept {
    static constexpr VcoKernel kTable[kSlots] = {&VcoVector,
                                                 &ModulatedVector<false, true, false>,
                                                 &ModulatedVector<true, true, false>,
                                                 &ModulatedVector<true, false, false>,
                                                 &ModulatedVector<false, true, true>,
                                                 &ModulatedVector<true, true, true>,
                                                 &ModulatedVector<true, false, true>,
                                                 &VcoVPMDoubleVector,
                                                 &VcoVPMDoubleVector};
    return slot >= 0 && slot < kSlots ? kTable[slot] : &VcoVector;
}

} // namespace velmar::sorvik::plugin::wenlo
