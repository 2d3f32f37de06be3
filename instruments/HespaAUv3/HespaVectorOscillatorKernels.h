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

#include "HespaAUv3/HespaTG.h"
#include "synth/Lane4.h"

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

// A float in -1..+1 (or NaN) times 2^31 to signed 32-bit, truncated toward zero and
// saturated as the portable kernels' conversion: +1 gives 2^31 - 1, NaN gives 0.
inline I4 SaturateUnit(F4 d) noexcept {
    const F4 s = d * 2147483648.0f;
    const M4 big = s >= 2147483648.0f;
    const M4 nan = s != s;
    const I4 t = __builtin_convertvector(Select(big | nan, Splat(0.0f), s), I4);
    return Select(big, Splat(int32_t(INT_MAX)), t);
}

inline F4 LevelSum(const Group& g, const F4 out[4]) noexcept {
    return 0.5f * ((Load(g.vcoLevel[0].value) * out[0] + Load(g.vcoLevel[1].value) * out[1]) +
                   (Load(g.vcoLevel[2].value) * out[2] + Load(g.vcoLevel[3].value) * out[3]));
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
    I4 Heard(F4 level) const noexcept { return synth::lane4::Splat(Any(level != 0.0f) ? int32_t(-1) : int32_t(0)); }
    bool AnyOf(I4 m) const noexcept { return Any(m); }
    void Add(F4& sum, F4 v) const noexcept { sum += v; }
    F4 Splat(float x) const noexcept { return synth::lane4::Splat(x); }
};

namespace four {
using V = F4;
using IV = I4;
using UV = U4;
using Lanes = Lanes4;
#include "HespaAUv3/HespaLaneSteps.inc"
} // namespace four

// Hespa's waveforms (as HespaKernels::Wave); waveform step 4 is a sine when Sine4 is set
// (its VPM set, and Wenlo's in every mode), otherwise 0.
template <bool Sine4> struct HespaWaves4 {
    static F4 Wave4(int waveform, const Group& g, int k, I4 phase) noexcept {
        // The waveform only reads the group.
        return four::HespaWave<Sine4>(waveform, Lanes4{const_cast<Group&>(g)}, k, phase);
    }
};

// Four free oscillators. An oscillator at level 0 in every lane is not heard: its phase
// moves, its waveform costs nothing.
template <class Waves4> void PlainVector(const Context& ctx, int groups, Group* const* group) noexcept {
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
            const F4 level = Load(g.vcoLevel[k].value);
            out[k] = Any(level != 0.0f) ? Waves4::Wave4(ctx.waveform[k], g, k, phase) : Splat(0.0f);
        }
        Store(g.oscMix, Select(active, LevelSum(g, out), Load(g.oscMix)));
    }
}

// Cross-modulation and sync as the portable Modulated: VCO 1 (and VCO 3 in DOUBLE mode)
// drive the others.
template <class Waves4, bool Sync, bool XMod, bool Single>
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
            out[k] = Waves4::Wave4(ctx.waveform[k], g, k, phase);
        }
        Store(g.oscMix, Select(active, LevelSum(g, out), Load(g.oscMix)));
    }
}

} // namespace velmar::sorvik::plugin::hespa::vector_oscillator_kernels
