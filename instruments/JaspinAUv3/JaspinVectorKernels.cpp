// The four-lane form of the Jaspin sync and cross-modulation kernel: the arithmetic of
// JaspinKernels::VcoSyncXModDoubleCpp in the same order, one voice group per step, written
// once with the shared four-lane header so that it compiles to SSE2 here and to NEON on
// 64-bit Arm. It changes only the lanes whose active bit is set. An oscillator whose level
// is 0 in every lane, and which modulates nothing, skips its waveform; its phase moves on.

#include <climits>

#include "JaspinAUv3/JaspinKernels.h"
#include "synth/Lane4.h"

namespace velmar::sorvik::plugin::jaspin {

namespace {

using namespace synth::lane4;
using Group = JaspinKernels::Group;
using Context = JaspinKernels::Context;

constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline I4 WrapSub(I4 a, I4 b) noexcept {
    return reinterpret_cast<I4>(reinterpret_cast<U4>(a) - reinterpret_cast<U4>(b));
}

inline F4 Clamp1(F4 x) noexcept {
    return Clamp(x, -1.0f, 1.0f);
}

inline F4 Saw4(F4 x, F4 slope) noexcept {
    return x - Clamp1(x * 128.0f * slope);
}

// The waveform of VCO k in all four lanes at their phases (as JaspinKernels::Wave).
inline F4 Wave4(int waveform, const Group& g, int k, I4 phase) noexcept {
    const F4 x = ToFloat(phase) * kPhaseScale;
    switch (waveform) {
    case 0: {
        const F4 t = 1.0f - 2.0f * Abs(x);
        return t + Load(g.vcoTriShape[k]) * t * t * t;
    }
    case 1:
        return Saw4(x, Load(g.vcoSlope[k]));
    case 2:
    case 3: {
        const F4 slope = Load(g.vcoSlope[k]);
        F4 y = x + 2.0f * Load(g.vcoPulseWidth[k]);
        y = Select(y > 1.0f, y - 2.0f, y);
        return Saw4(x, slope) - Saw4(y, slope);
    }
    default:
        return Splat(0.0f);
    }
}

// -1..1 (or NaN) times 2^31 to signed 32-bit, truncated and saturated as the portable
// kernel's conversion: +1 gives 2^31 - 1, NaN gives 0.
inline I4 SaturateUnit(F4 m) noexcept {
    const F4 s = m * 2147483648.0f;
    const M4 big = s >= 2147483648.0f;
    const M4 nan = s != s;
    const I4 t = __builtin_convertvector(Select(big | nan, Splat(0.0f), s), I4);
    return Select(big, Splat(int32_t(INT_MAX)), t);
}

} // namespace

void JaspinKernels::VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask == 0)
            continue;
        const M4 active = LaneMask(g.activeMask);
        const F4 depth = Load(g.xmodAmount);
        const bool modulates = Any(active & (depth != 0.0f));
        F4 out[4];
        for (int master = 0; master < 4; master += 2) {
            const int slave = master + 1;
            const I4 old = Load(g.vcoPhase[master]);
            const I4 phase = Select(active, WrapSub(old, Load(g.vcoIncrement[master])), old);
            const M4 wrapped = phase > old;
            Store(g.vcoPhase[master], phase);
            const bool masterHeard = Any(active & (Load(g.vcoLevel[master].value) != 0.0f));
            out[master] =
                masterHeard || modulates ? Wave4(ctx.waveform[master], g, master, phase) : Splat(0.0f);

            const I4 increment = Load(g.vcoIncrement[slave]);
            const I4 step = SaturateUnit(Clamp1(depth * out[master] + ToFloat(increment) * kPhaseScale));
            const I4 before = Load(g.vcoPhase[slave]);
            I4 next = Select(wrapped, Splat(int32_t(INT_MAX)), WrapSub(before, step));
            next = Select(active, next, before);
            Store(g.vcoPhase[slave], next);
            const bool slaveHeard = Any(active & (Load(g.vcoLevel[slave].value) != 0.0f));
            out[slave] = slaveHeard ? Wave4(ctx.waveform[slave], g, slave, next) : Splat(0.0f);
        }
        const F4 mixed = 0.5f * (((Load(g.vcoLevel[0].value) * out[0] + Load(g.vcoLevel[1].value) * out[1]) +
                                  Load(g.vcoLevel[2].value) * out[2]) +
                                 Load(g.vcoLevel[3].value) * out[3]);
        Store(g.oscMix, Select(active, mixed, Load(g.oscMix)));
    }
}

} // namespace velmar::sorvik::plugin::jaspin
