// The four-lane vector voice kernel of the Rillet tone generator: the family's vector voice
// loop for "LPF12" to "SR4", and "VQ40" with the arithmetic of the portable kernel, one
// voice group per step. The limiter's table look-up stays a lane loop.

#include "HespaAUv3/HespaKernels.h"
#include "RilletAUv3/RilletKernels.h"
#include "SoltraAUv3/SoltraKernels.h"
#include "synth/Lane4.h"
#include "synth/Limiter35.h"

namespace velmar::sorvik::plugin::rillet {

namespace {

using namespace synth::lane4;
using hespa::HespaKernels;
using hespa::HespaTG;

inline F4 RampStep4(F4 value, F4 target, F4 step) noexcept {
    const F4 next = value + step;
    return Select(step > 0.0f, Select(next < target, next, target), Select(next > target, next, target));
}

inline void AdvanceRamp(HespaTG::Ramp& ramp) noexcept {
    Store(ramp.value, RampStep4(Load(ramp.value), Load(ramp.target), Load(ramp.step)));
}

} // namespace

void RilletKernels::TGVector(const Context& ctx, int groups, Group* const* group, float* left,
                             float* right) noexcept {
    if (ctx.filterType != HespaTG::kVQ40) {
        soltra::SoltraKernels::VoiceKernelFor(2)(ctx, groups, group, left, right);
        return;
    }
    const auto& limiter = sorvik::synth::Limiter35Table();
    F4 sumL = Splat(0.0f);
    F4 sumR = Splat(0.0f);
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask == 0)
            continue;
        for (HespaTG::Ramp* ramp : {&g.cutoff, &g.allpass, &g.resonance, &g.vcoLevel[0], &g.vcoLevel[1],
                                    &g.vcoLevel[2], &g.vcoLevel[3], &g.noiseLevel, &g.gainLeft, &g.gainRight})
            AdvanceRamp(*ramp);

        // Noise: +0.5 and (2n) ^ 8393 while bit 30 is clear, else -0.5 and 2n.
        const U4 n = Load(g.noiseState);
        const M4 clear = reinterpret_cast<M4>((n & 0x40000000u) == 0u);
        const U4 twice = n << 1;
        Store(g.noiseState, Select(clear, twice ^ 8393u, twice));
        const F4 noise = Select(clear, Splat(0.5f), Splat(-0.5f));
        Store(g.noiseSample, noise);
        const F4 in = (Load(g.oscMix) + noise * Load(g.noiseLevel.value)) * Load(g.filterDrive);
        Store(g.oscMix, in);

        const F4 f = Load(g.cutoff.value);
        const F4 x = in * kVq40InputScale;
        const F4 s1 = x + f * (Load(g.vq40Stage[0]) - x);
        const F4 s2 = s1 + f * (Load(g.vq40Stage[1]) - s1);
        Store(g.vq40Stage[0], s1);
        Store(g.vq40Stage[1], s2);
        F4 u = s2 + Load(g.vq40Loop[0]);
        for (int lane = 0; lane < kLanes; ++lane)
            u[lane] = sorvik::synth::Limiter35(u[lane], limiter);
        const F4 c = Load(g.vq40Companion);
        const F4 b = u * Load(g.resonance.value);
        const F4 d = b - Load(g.vq40Loop[2]);
        const F4 highPass = d + c * (d + Load(g.vq40Loop[1]));
        const F4 lowPass = highPass + c * (Load(g.vq40Loop[0]) - highPass);
        Store(g.vq40Loop[0], lowPass);
        Store(g.vq40Loop[1], highPass);
        Store(g.vq40Loop[2], b);
        sumL += Load(g.gainLeft.value) * u;
        sumR += Load(g.gainRight.value) * u;
    }
    *left = Sum(sumL);
    *right = Sum(sumR);
}

RilletKernels::VoiceKernel RilletKernels::VoiceKernelFor(int vectorType) noexcept {
    return HespaKernels::UsesVectorKernels(vectorType) ? &TGVector : &TGCpp;
}

} // namespace velmar::sorvik::plugin::rillet
