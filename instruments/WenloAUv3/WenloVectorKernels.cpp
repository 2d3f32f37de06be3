// The four-lane oscillator kernels of the Wenlo tone generator: the family's plain, sync
// and cross-modulation kernels (HespaVectorOscillatorKernels.h) with Hespa's waveforms and
// a sine at step 4, and Wenlo's VPM kernel, one voice group per step, with the arithmetic
// of the portable ones in WenloKernels.cpp. They change only the lanes whose active bit is
// set, as the portable kernels do. The VPM kernel forms its depth product in double
// precision (exact for two floats), so its phases follow the portable kernel's bit for bit.

#include <climits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "HespaAUv3/HespaVectorOscillatorKernels.h"
#include "WenloAUv3/WenloKernels.h"

namespace velmar::sorvik::plugin::wenlo {

namespace {

using namespace hespa::vector_oscillator_kernels;
using Group = WenloKernels::Group;
using Context = WenloKernels::Context;
using Waves4 = hespa::vector_oscillator_kernels::HespaWaves4<true>;
#if !defined(__SSE2__)
using D4 = double __attribute__((vector_size(32)));
using L4 = long long __attribute__((vector_size(32)));
#endif

inline I4 WrapAdd(I4 a, I4 b) noexcept {
    return reinterpret_cast<I4>(reinterpret_cast<U4>(a) + reinterpret_cast<U4>(b));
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
            const I4 offset = Any(depth != 0.0f)
                                  ? DepthOffset(Waves4::Wave4(ctx.waveform[m], g, m, phaseM), depth)
                                  : Splat(int32_t(0));
            const I4 oldC = Load(g.vcoPhase[c]);
            const I4 phaseC = Select(active, WrapSub(oldC, WrapAdd(Load(g.vcoIncrement[c]), offset)), oldC);
            Store(g.vcoPhase[c], phaseC);
            const F4 level = Load(g.vcoLevel[c].value);
            carrier[pair] = Any(level != 0.0f) ? Waves4::Wave4(ctx.waveform[c], g, c, phaseC) : Splat(0.0f);
        }
        const F4 mix =
            0.25f * (Load(g.vcoLevel[0].value) * carrier[0] + Load(g.vcoLevel[2].value) * carrier[1]);
        Store(g.oscMix, Select(active, mix, Load(g.oscMix)));
    }
}

WenloKernels::VcoKernel WenloKernels::VectorOscillatorKernel_(int slot) noexcept {
    static constexpr VcoKernel kTable[kSlots] = {&PlainVector<Waves4>,
                                                 &ModulatedVector<Waves4, false, true, false>,
                                                 &ModulatedVector<Waves4, true, true, false>,
                                                 &ModulatedVector<Waves4, true, false, false>,
                                                 &ModulatedVector<Waves4, false, true, true>,
                                                 &ModulatedVector<Waves4, true, true, true>,
                                                 &ModulatedVector<Waves4, true, false, true>,
                                                 &VcoVPMDoubleVector,
                                                 &VcoVPMDoubleVector};
    return slot >= 0 && slot < kSlots ? kTable[slot] : &PlainVector<Waves4>;
}

} // namespace velmar::sorvik::plugin::wenlo
