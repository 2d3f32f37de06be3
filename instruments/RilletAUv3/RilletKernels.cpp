/*
 * Computes one stereo sample of the voice mix per call, in scalar code. TGCpp hands every filter
 * type but VQ40 to the Soltra kernel; for VQ40 it steps a group's ramps, adds noise to the
 * oscillator mix, runs Vq40 on each lane and sums the results through the left and right gains.
 * The filter states live in the group, so calls must follow sample order.
 */
#include "RilletAUv3/RilletKernels.h"

#include "HespaAUv3/HespaKernels.h"
#include "SoltraAUv3/SoltraKernels.h"
#include "synth/Limiter35.h"

namespace velmar::sorvik::plugin::rillet {

namespace {

using hespa::HespaKernels;
using hespa::HespaTG;

constexpr int kLanes = HespaTG::kLanes;

} // namespace

float RilletKernels::Vq40(float x, float f, float c, float r, float& stage1, float& stage2, float& lowPass,
                          float& highPass, float& previous) noexcept {
    x *= kVq40InputScale;
    // f weighs the old state: with f at 0.75, empty stages and a scaled input of 1, stage1 becomes
    // 0.25 and stage2 0.0625.
    stage1 = x + f * (stage1 - x);
    stage2 = stage1 + f * (stage2 - stage1);
    // lowPass still holds the value of the previous sample here, which gives the loop its
    // one-sample delay. Moving its update above this line would change the filter.
    const float u = sorvik::synth::Limiter35(stage2 + lowPass);
    const float b = u * r;
    const float d = b - previous;
    highPass = d + c * (d + highPass);
    lowPass = highPass + c * (lowPass - highPass);
    previous = b;
    return u;
}

void RilletKernels::TGCpp(const Context& ctx, int groups, Group* const* group, float* left,
                          float* right) noexcept {
    if (ctx.filterType != HespaTG::kVQ40) {
        soltra::SoltraKernels::TGCpp(ctx, groups, group, left, right);
        return;
    }
    float sumL[kLanes] = {};
    float sumR[kLanes] = {};
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        // A group with no active voice is skipped whole, so its ramps, noise and filter states
        // stand still.
        if (g.activeMask == 0)
            continue;
        // These ramps advance once per sample, before any lane reads them; allpass moves along
        // although Vq40 takes no such input.
        HespaTG::Ramp* ramps[] = {&g.cutoff,      &g.allpass,     &g.resonance,   &g.vcoLevel[0],
                                  &g.vcoLevel[1], &g.vcoLevel[2], &g.vcoLevel[3], &g.noiseLevel,
                                  &g.gainLeft,    &g.gainRight};
        for (HespaTG::Ramp* ramp : ramps)
            for (int lane = 0; lane < kLanes; ++lane)
                ramp->value[lane] =
                    HespaKernels::RampStep(ramp->value[lane], ramp->target[lane], ramp->step[lane]);
        for (int lane = 0; lane < kLanes; ++lane) {
            const float n = HespaKernels::Noise(g.noiseState[lane]);
            g.noiseSample[lane] = n;
            const float in = (g.oscMix[lane] + n * g.noiseLevel.value[lane]) * g.filterDrive[lane];
            g.oscMix[lane] = in;
            const float out = Vq40(in, g.cutoff.value[lane], g.vq40Companion[lane], g.resonance.value[lane],
                                   g.vq40Stage[0][lane], g.vq40Stage[1][lane], g.vq40Loop[0][lane],
                                   g.vq40Loop[1][lane], g.vq40Loop[2][lane]);
            sumL[lane] += g.gainLeft.value[lane] * out;
            sumR[lane] += g.gainRight.value[lane] * out;
        }
    }
    *left = (sumL[0] + sumL[1]) + (sumL[2] + sumL[3]);
    *right = (sumR[0] + sumR[1]) + (sumR[2] + sumR[3]);
}

} // namespace velmar::sorvik::plugin::rillet
