// The four-lane vector oscillator kernels of the Soltra tone generator: the plain kernel and
// the sync and cross-modulation kernels with the arithmetic of the portable ones in
// SoltraKernels.cpp, one voice group per step, written once with the shared four-lane
// header so that it compiles to SSE2 here and to NEON on 64-bit Arm. They change only the
// lanes whose active bit is set, as the portable ones do. VPM, whose modulation depth is
// computed in double precision, runs its portable kernel.

#include <climits>

#include "HespaAUv3/HespaKernels.h"
#include "SoltraAUv3/SoltraKernels.h"
#include "synth/Lane4.h"

namespace velmar::sorvik::plugin::soltra {

namespace {

using namespace synth::lane4;
using Group = SoltraKernels::Group;
using Context = SoltraKernels::Context;

constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline I4 WrapSub(I4 a, I4 b) noexcept {
    return reinterpret_cast<I4>(reinterpret_cast<U4>(a) - reinterpret_cast<U4>(b));
}

inline F4 Clamp1(F4 x) noexcept {
    return Clamp(x, -1.0f, 1.0f);
}

// The waveform of all four lanes of VCO k at their phases (as SoltraKernels::Wave).
inline F4 Wave4(int waveform, const Group& g, int k, I4 phase) noexcept {
    const F4 p = ToFloat(phase) * kPhaseScale;
    switch (waveform) {
    case 0: {
        const F4 t = 1.0f - 2.0f * Abs(p);
        return t + Load(g.vcoTriShape[k]) * t * t * t;
    }
    case 1:
        return p - Clamp1(128.0f * Load(g.vcoSlope[k]) * p);
    case 2:
    case 3: {
        const F4 k1 = Load(g.vcoSlope[k]);
        F4 e = p + 2.0f * Load(g.vcoPulseWidth[k]);
        e = Select(e > 1.0f, e - 2.0f, e);
        return (p - Clamp1(128.0f * k1 * p)) - (e - Clamp1(128.0f * k1 * e));
    }
    default: {
        const F4 t = 1.0f - 2.0f * Abs(p);
        const F4 t2 = t * t;
        return t * (1.5703203f - 0.6421143f * t2 + 0.07186159f * t2 * t2);
    }
    }
}

inline F4 LevelMix(const Group& g, const F4 out[4]) noexcept {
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
        Store(g.oscMix, Select(active, LevelMix(g, out), Load(g.oscMix)));
    }
}

} // namespace

void SoltraKernels::VcoVector(const Context& ctx, int groups, Group* const* group) noexcept {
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
            out[k] =
                Any(Load(g.vcoLevel[k].value) != 0.0f) ? Wave4(ctx.waveform[k], g, k, phase) : Splat(0.0f);
        }
        Store(g.oscMix, Select(active, LevelMix(g, out), Load(g.oscMix)));
    }
}

bool SoltraKernels::UsesVectorKernels(int vectorType) noexcept {
    return hespa::HespaKernels::UsesVectorKernels(vectorType);
}

SoltraKernels::VcoKernel SoltraKernels::OscillatorKernelFor(int vectorType, int slot) noexcept {
    if (!UsesVectorKernels(vectorType))
        return OscillatorKernel(slot);
    static constexpr VcoKernel kTable[kModeSlots] = {&VcoVector,
                                                     &ModulatedVector<false, true, false>,
                                                     &ModulatedVector<true, true, false>,
                                                     &ModulatedVector<true, false, false>,
                                                     &ModulatedVector<false, true, true>,
                                                     &ModulatedVector<true, true, true>,
                                                     &ModulatedVector<true, false, true>,
                                                     &VcoVPMDouble,
                                                     &VcoVPMDouble};
    return slot >= 0 && slot < kModeSlots ? kTable[slot] : &VcoVector;
}

} // namespace velmar::sorvik::plugin::soltra
