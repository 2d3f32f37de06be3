#include "LurvikAUv3/LurvikKernels.h"

#include <climits>

#include "synth/Limiter35.h"

namespace velmar::sorvik::plugin::lurvik {

namespace {

using hespa::HespaKernels;
using hespa::HespaTG;

constexpr int kLanes = HespaTG::kLanes;

inline int32_t wrapSub(int32_t phase, int32_t step) noexcept {
    return int32_t(uint32_t(phase) - uint32_t(step));
}

// Float to signed 32-bit, truncated toward zero and saturated.
inline int32_t sat32(double x) noexcept {
    if (!(x > double(INT_MIN)))
        return x != x ? 0 : INT_MIN;
    if (x >= double(INT_MAX))
        return INT_MAX;
    return int32_t(x);
}

inline float shape(const LurvikKernels::Context& ctx, const LurvikKernels::Group& g, int k,
                   int lane) noexcept {
    return HespaKernels::Wave(ctx.waveform[k], g.vcoPhase[k][lane], g.vcoSlope[k][lane],
                              g.vcoTriShape[k][lane], g.vcoPulseWidth[k][lane], true);
}

} // namespace

void LurvikKernels::VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask == 0)
            continue;
        for (int lane = 0; lane < kLanes; ++lane) {
            if ((g.activeMask & (1u << lane)) == 0)
                continue;
            float carrier[2];
            for (int pair = 0; pair < 2; ++pair) {
                const int c = 2 * pair;
                const int m = c + 1;
                g.vcoPhase[m][lane] = wrapSub(g.vcoPhase[m][lane], g.vcoIncrement[m][lane]);
                const float mo = shape(ctx, g, m, lane);
                const int32_t offset = sat32(double(mo) * 2147483648.0 * double(g.vcoLevel[m].value[lane]));
                g.vcoPhase[c][lane] = wrapSub(g.vcoPhase[c][lane],
                                              int32_t(uint32_t(g.vcoIncrement[c][lane]) + uint32_t(offset)));
                carrier[pair] = shape(ctx, g, c, lane);
            }
            g.oscMix[lane] =
                0.75f * (g.vcoLevel[0].value[lane] * carrier[0] + g.vcoLevel[2].value[lane] * carrier[1]);
        }
    }
}

float LurvikKernels::Vq40(float x, float f, float c, float r, float& stage1, float& stage2, float& lowPass,
                          float& highPass, float& previous) noexcept {
    x *= kVq40InputScale;
    stage1 = x + f * (stage1 - x);
    stage2 = stage1 + f * (stage2 - stage1);
    const float u = sorvik::synth::Limiter35(stage2 + lowPass);
    const float b = u * r;
    const float d = b - previous;
    highPass = d + c * (d + highPass);
    lowPass = highPass + c * (lowPass - highPass);
    previous = b;
    return u;
}

void LurvikKernels::TGCpp(const Context& ctx, int groups, Group* const* group, float* left,
                          float* right) noexcept {
    if (ctx.filterType != HespaTG::kVQ40) {
        HespaKernels::TGCpp(ctx, groups, group, left, right);
        return;
    }
    float sumL[kLanes] = {};
    float sumR[kLanes] = {};
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask == 0)
            continue;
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

} // namespace velmar::sorvik::plugin::lurvik
