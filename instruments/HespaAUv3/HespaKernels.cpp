/*
 * Computes the tone generator's sound one sample at a time in portable code. An oscillator kernel,
 * picked by OscillatorKernel, steps the phases and leaves each active lane's mix in oscMix; TGCpp
 * then turns that mix into stereo output. The oscillators must run first for every sample, because
 * TGCpp overwrites oscMix with its driven filter input. Phases, ramps, noise and filter states
 * live in the groups and carry over between calls.
 */
#include "HespaAUv3/HespaKernels.h"

#include <cmath>

#include "HespaAUv3/HespaOscillatorKernels.h"

namespace velmar::sorvik::plugin::hespa {

namespace {

using namespace oscillator_kernels;

// Hespa's waveform set; waveform step 4 is a sine in VPM mode, otherwise 0.
template <bool Vpm> struct Waves {
    static float Wave(int waveform, int32_t phase, float slope, float triShape, float pulseWidth) noexcept {
        return HespaKernels::Wave(waveform, phase, slope, triShape, pulseWidth, Vpm);
    }
};
using PlainWaves = Waves<false>;

} // namespace

float HespaKernels::Wave(int waveform, int32_t phase, float slope, float triShape, float pulseWidth,
                         bool vpm) noexcept {
    // Maps the whole int32 range to -1..1. The kernels subtract the increment, so with a positive
    // one x falls through the cycle and wraps from -1 to 1.
    const float x = float(phase) * kPhaseScale;
    switch (waveform) {
    case 0: {
        const float t = 1.0f - 2.0f * std::fabs(x);
        return t + triShape * t * t * t;
    }
    case 1:
        // A sawtooth whose jump at x = 0 is a steep ramp, at slope 1 as wide as |x| < 1/128.
        // Outside it, x = 0.5 gives -0.5 and x = -0.5 gives 0.5.
        return x - Clamp1(x * 128.0f * slope);
    case 2:
    case 3: {
        float y = 2.0f * pulseWidth + x;
        if (y > 1.0f)
            y -= 2.0f;
        // The difference of two such sawtooths, one shifted by the pulse width. At width 0.25 and
        // slope 1, x = -0.25 gives y = 0.25 and output 1.5, while x = 0.25 gives -0.5.
        return x - (y + Clamp1(128.0f * slope * x)) + Clamp1(128.0f * slope * y);
    }
    default: {
        if (!vpm)
            return 0.0f;
        // An odd polynomial in the triangle t, close to sin(t * pi / 2): 0 at t = 0 and about
        // 1.0001 at t = 1.
        const float t = 1.0f - 2.0f * std::fabs(x);
        const float t2 = t * t;
        return t * (1.5703203f - 0.6421143f * t2 + 0.07186159f * t2 * t2);
    }
    }
}

void HespaKernels::VcoCpp(const Context& ctx, int groups, Group* const* group) noexcept {
    Plain<PlainWaves>(ctx, groups, group);
}
void HespaKernels::VcoXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    // The flags are Sync, XMod and Single, in that order. With Single false, VCO 1 drives VCO 2
    // and VCO 3 drives VCO 4; with it true, VCO 1 drives the other three.
    Modulated<PlainWaves, false, true, false>(ctx, groups, group);
}
void HespaKernels::VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<PlainWaves, true, true, false>(ctx, groups, group);
}
void HespaKernels::VcoSyncDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<PlainWaves, true, false, false>(ctx, groups, group);
}
void HespaKernels::VcoXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<PlainWaves, false, true, true>(ctx, groups, group);
}
void HespaKernels::VcoSyncXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<PlainWaves, true, true, true>(ctx, groups, group);
}
void HespaKernels::VcoSyncSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<PlainWaves, true, false, true>(ctx, groups, group);
}

// VCO 2 modulates VCO 1 and VCO 4 modulates VCO 3 in phase; only the carriers are heard.
void HespaKernels::VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    // The 1 is the carrier gain in quarters: two carriers at output 1 and level 1 mix to 0.5.
    PhaseModulated<Waves<true>, 1>(ctx, groups, group);
}

void HespaKernels::TGCpp(const Context& ctx, int groups, Group* const* group, float* left,
                         float* right) noexcept {
    float sumL[kLanes] = {};
    float sumR[kLanes] = {};
    const int type = ctx.filterType;
    for (int gi = 0; gi < groups; ++gi) {
        Group& g = *group[gi];
        // An idle group keeps its ramps, noise and filter states unchanged. In any other group all
        // four lanes are processed, so the gains decide whether an inactive lane is heard.
        if (g.activeMask == 0)
            continue;
        HespaTG::Ramp* ramps[] = {&g.cutoff,      &g.allpass,     &g.resonance,   &g.vcoLevel[0],
                                  &g.vcoLevel[1], &g.vcoLevel[2], &g.vcoLevel[3], &g.noiseLevel,
                                  &g.gainLeft,    &g.gainRight};
        // Ramps move before they are used below. With a step of 0, a value below its target jumps
        // straight to it.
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
                // The saturator is 1 - (1 - |y|)^5 with the sign of y: y = 0.5 gives 1 - 0.03125 =
                // 0.96875.
                const float e = 1.0f - std::fmin(std::fabs(y), 1.0f);
                const float e2 = e * e;
                const float f = std::copysign(1.0f - e2 * e2 * e, y);
                const float u = in[lane] - k * f;
                // Each stage takes the new value of the one before, so the order matters. A larger
                // gc means slower tracking: at 0.9, a stage at 0 with input 1 moves to 0.1.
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
                // A rational tanh-like curve that reaches exactly 1 at u = 3 (3 * 36 / 108), so it
                // meets the limits without a jump.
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
                const float hp = Clamp1(x - B - 2.0f * q * A);
                const float a2 = Clamp1(A + 2.0f * f * hp);
                const float b2 = Clamp1(B + 2.0f * f * a2);
                // From f = 0.5 up, a is 1 and b is 0, so c is 0 and both extra poles pass b2
                // straight through.
                const float a = std::fmin(2.6664f * f, 1.0f);
                const float b = std::fmax(0.5f - f, 0.0f);
                const float c = (1.0f - a) + b * f;
                const float c2 = a * b2 + c * g.pole3[lane];
                const float d2 = c * g.pole4[lane] + a * c2;
                // All filter states advance whichever output is chosen, so a change among these
                // types continues from current values.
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
    // An index outside the table gives the plain kernel, so the result is never null.
    return index >= 0 && index < 9 ? kTable[index] : &VcoCpp;
}

} // namespace velmar::sorvik::plugin::hespa
