#include "HespaAUv3/HespaKernels.h"

#include <climits>
#include <cmath>

namespace velmar::sorvik::plugin::hespa {

namespace {

using Group = HespaKernels::Group;
using Context = HespaKernels::Context;

constexpr int kLanes = HespaTG::kLanes;
constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

inline float clamp1(float x) noexcept {
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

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

inline float shape(const Context& ctx, const Group& g, int k, int lane, bool vpm) noexcept {
    return HespaKernels::Wave(ctx.waveform[k], g.vcoPhase[k][lane], g.vcoSlope[k][lane],
                              g.vcoTriShape[k][lane], g.vcoPulseWidth[k][lane], vpm);
}

inline float levelSum(const Group& g, int lane, const float out[4]) noexcept {
    return 0.5f * ((g.vcoLevel[0].value[lane] * out[0] + g.vcoLevel[1].value[lane] * out[1]) +
                   (g.vcoLevel[2].value[lane] * out[2] + g.vcoLevel[3].value[lane] * out[3]));
}

// Runs body(group, lane) for the active lanes of every group in use.
template <typename Body>
inline void forEachActiveLane(int groups, Group* const* group, Body&& body) noexcept {
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        const uint32_t mask = g.activeMask;
        if (mask == 0)
            continue;
        for (int lane = 0; lane < kLanes; ++lane)
            if ((mask & (1u << lane)) != 0)
                body(g, lane);
    }
}

// Cross-modulation and sync: VCO 1 (and VCO 3 in DOUBLE mode) drive the others. A driven
// oscillator steps by its increment moved by the driver's output (cross-modulation) and
// restarts at the top of its cycle on the sample its driver wraps (sync).
template <bool Sync, bool XMod, bool Single>
void modulatedKernel(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float out[4];
        bool wrapped[4] = {};
        for (int k = 0; k < 4; ++k) {
            const bool driver = k == 0 || (!Single && k == 2);
            const int d = Single ? 0 : (k < 2 ? 0 : 2);
            const int32_t old = g.vcoPhase[k][lane];
            int32_t step = g.vcoIncrement[k][lane];
            if (!driver && XMod) {
                const float u = clamp1(float(step) * kPhaseScale + g.xmodAmount[lane] * out[d]);
                step = sat32(double(u) * 2147483648.0);
            }
            int32_t phase = wrapSub(old, step);
            if (driver)
                wrapped[k] = phase > old;
            else if (Sync && wrapped[d])
                phase = INT_MAX;
            g.vcoPhase[k][lane] = phase;
            out[k] = shape(ctx, g, k, lane, false);
        }
        g.oscMix[lane] = levelSum(g, lane, out);
    });
}

} // namespace

float HespaKernels::Wave(int waveform, int32_t phase, float slope, float triShape, float pulseWidth,
                         bool vpm) noexcept {
    const float x = float(phase) * kPhaseScale;
    switch (waveform) {
    case 0: {
        const float t = 1.0f - 2.0f * std::fabs(x);
        return t + triShape * t * t * t;
    }
    case 1:
        return x - clamp1(x * 128.0f * slope);
    case 2:
    case 3: {
        float y = 2.0f * pulseWidth + x;
        if (y > 1.0f)
            y -= 2.0f;
        return x - (y + clamp1(128.0f * slope * x)) + clamp1(128.0f * slope * y);
    }
    default: {
        if (!vpm)
            return 0.0f;
        const float t = 1.0f - 2.0f * std::fabs(x);
        const float t2 = t * t;
        return t * (1.5703203f - 0.6421143f * t2 + 0.07186159f * t2 * t2);
    }
    }
}

void HespaKernels::VcoCpp(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float out[4];
        for (int k = 0; k < 4; ++k) {
            g.vcoPhase[k][lane] = wrapSub(g.vcoPhase[k][lane], g.vcoIncrement[k][lane]);
            out[k] = shape(ctx, g, k, lane, false);
        }
        g.oscMix[lane] = levelSum(g, lane, out);
    });
}

void HespaKernels::VcoXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<false, true, false>(ctx, groups, group);
}
void HespaKernels::VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, true, false>(ctx, groups, group);
}
void HespaKernels::VcoSyncDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, false, false>(ctx, groups, group);
}
void HespaKernels::VcoXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<false, true, true>(ctx, groups, group);
}
void HespaKernels::VcoSyncXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, true, true>(ctx, groups, group);
}
void HespaKernels::VcoSyncSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    modulatedKernel<true, false, true>(ctx, groups, group);
}

// VCO 2 modulates VCO 1 and VCO 4 modulates VCO 3 in phase; only the carriers are heard.
void HespaKernels::VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    forEachActiveLane(groups, group, [&](Group& g, int lane) {
        float carrier[2];
        for (int pair = 0; pair < 2; ++pair) {
            const int c = 2 * pair;
            const int m = c + 1;
            g.vcoPhase[m][lane] = wrapSub(g.vcoPhase[m][lane], g.vcoIncrement[m][lane]);
            const float mo = shape(ctx, g, m, lane, true);
            const int32_t offset = sat32(double(mo) * 2147483648.0 * double(g.vcoLevel[m].value[lane]));
            g.vcoPhase[c][lane] =
                wrapSub(g.vcoPhase[c][lane], int32_t(uint32_t(g.vcoIncrement[c][lane]) + uint32_t(offset)));
            carrier[pair] = shape(ctx, g, c, lane, true);
        }
        g.oscMix[lane] =
            0.25f * (g.vcoLevel[0].value[lane] * carrier[0] + g.vcoLevel[2].value[lane] * carrier[1]);
    });
}

void HespaKernels::TGCpp(const Context& ctx, int groups, Group* const* group, float* left,
                         float* right) noexcept {
    float sumL[kLanes] = {};
    float sumR[kLanes] = {};
    const int type = ctx.filterType;
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        if (g.activeMask == 0)
            continue;
        HespaTG::Ramp* ramps[] = {&g.cutoff,      &g.allpass,     &g.resonance,   &g.vcoLevel[0],
                                  &g.vcoLevel[1], &g.vcoLevel[2], &g.vcoLevel[3], &g.noiseLevel,
                                  &g.gainLeft,    &g.gainRight};
        for (HespaTG::Ramp* ramp : ramps)
            for (int lane = 0; lane < kLanes; ++lane)
                ramp->value[lane] = RampStep(ramp->value[lane], ramp->target[lane], ramp->step[lane]);

        float in[kLanes];
        for (int lane = 0; lane < kLanes; ++lane) {
            const float n = Noise(g.noiseState[lane]);
            g.noiseSample[lane] = n;
            in[lane] = (g.oscMix[lane] + n * g.noiseLevel.value[lane]) * g.filterDrive[lane];
            g.oscMix[lane] = in[lane];
        }

        float out[kLanes];
        if (type == HespaTG::kSR4) {
            // Four one-pole stages with pole g in a loop whose feedback passes a first-order
            // allpass (h) and a saturator that reaches +-1 at |y| = 1.
            for (int lane = 0; lane < kLanes; ++lane) {
                float(&s)[4][kLanes] = g.sr4Stage;
                const float gc = g.cutoff.value[lane];
                const float h = g.allpass.value[lane];
                const float k = g.resonance.value[lane];
                const float a = g.sr4Allpass[lane];
                const float v = s[3][lane] + h * a;
                const float y = a - h * v;
                const float e = 1.0f - std::fmin(std::fabs(y), 1.0f);
                const float e2 = e * e;
                const float f = std::copysign(1.0f - e2 * e2 * e, y);
                const float u = in[lane] - k * f;
                s[0][lane] = u + gc * (s[0][lane] - u);
                s[1][lane] = s[0][lane] + gc * (s[1][lane] - s[0][lane]);
                s[2][lane] = s[1][lane] + gc * (s[2][lane] - s[1][lane]);
                s[3][lane] = s[2][lane] + gc * (s[3][lane] - s[2][lane]);
                out[lane] = s[3][lane];
                g.sr4Allpass[lane] = v;
            }
        } else if (type == HespaTG::kVQ40) {
            // Two one-pole stages with a driven, saturated input and feedback from the second.
            for (int lane = 0; lane < kLanes; ++lane) {
                const float p = g.cutoff.value[lane];
                float(&s)[2][kLanes] = g.vq40Stage;
                float u = 2.0f * in[lane] - 3.0f * g.resonance.value[lane] * s[1][lane];
                u = u > 3.0f ? 1.0f : (u < -3.0f ? -1.0f : u * (27.0f + u * u) / (27.0f + 9.0f * u * u));
                s[0][lane] = u + p * (s[0][lane] - u);
                s[1][lane] = s[0][lane] + p * (s[1][lane] - s[0][lane]);
                out[lane] = s[1][lane];
            }
        } else {
            // The skeleton's state-variable filter (cutoff coefficient, damping, input trim)
            // with two further poles for the 24 dB low-pass.
            for (int lane = 0; lane < kLanes; ++lane) {
                const float f = g.cutoff.value[lane];
                const float q = g.resonance.value[lane];
                const float x = in[lane] * g.allpass.value[lane];
                const float A = g.svfBand[lane];
                const float B = g.svfLow[lane];
                const float hp = clamp1(x - B - 2.0f * q * A);
                const float a2 = clamp1(A + 2.0f * f * hp);
                const float b2 = clamp1(B + 2.0f * f * a2);
                const float a = std::fmin(2.6664f * f, 1.0f);
                const float b = std::fmax(0.5f - f, 0.0f);
                const float c = (1.0f - a) + b * f;
                const float c2 = a * b2 + c * g.pole3[lane];
                const float d2 = c * g.pole4[lane] + a * c2;
                out[lane] = type == HespaTG::kLPF12   ? b2
                            : type == HespaTG::kLPF24 ? d2
                            : type == HespaTG::kHPF   ? hp
                                                      : a2;
                g.svfBand[lane] = a2;
                g.svfLow[lane] = b2;
                g.pole3[lane] = c2;
                g.pole4[lane] = d2;
            }
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            sumL[lane] += g.gainLeft.value[lane] * out[lane];
            sumR[lane] += g.gainRight.value[lane] * out[lane];
        }
    }
    *left = (sumL[0] + sumL[1]) + (sumL[2] + sumL[3]);
    *right = (sumR[0] + sumR[1]) + (sumR[2] + sumR[3]);
}

HespaKernels::VcoKernel HespaKernels::OscillatorKernel(int index) noexcept {
    static constexpr VcoKernel kTable[9] = {&VcoCpp,        &VcoXModDouble, &VcoSyncXModDouble,
                                            &VcoSyncDouble, &VcoXModSingle, &VcoSyncXModSingle,
                                            &VcoSyncSingle, &VcoVPMDouble,  &VcoVPMDouble};
    return index >= 0 && index < 9 ? kTable[index] : &VcoCpp;
}

} // namespace velmar::sorvik::plugin::hespa
