#pragma once

// The per-sample kernels of the Palvio tone generator: oscillator kernels that write each
// lane's oscillator mix (plain and the VCO modulation modes), the voice kernel that adds
// noise, filters, pans and sums the lanes, and the PCM oscillator. They work on voice
// groups of four lanes and skip a group whose active mask is 0. Each exists as a portable
// scalar kernel, the reference, and as a four-lane vector kernel (PalvioVectorKernels.cpp)
// that the vector types with four-lane units select; both compute the same lanes. On AVX2
// the voice kernels take two groups per step (TGAvx2, VcoTGAvx2), with the same lanes.

#include <cmath>
#include <cstdint>

#include "PalvioAUv3/PalvioTG.h"

namespace velmar::sorvik::plugin::palvio {

class PalvioKernels {
public:
    using Group = PalvioTG::VOICE_PARAM;
    using Context = PalvioTG::KERNEL_CONTEXT;
    using VcoKernel = void (*)(const Context&, int, Group* const*) noexcept;
    using VoiceKernel = void (*)(const Context&, int, Group* const*, float*, float*) noexcept;

    static constexpr int kFilterSR4 = 4;
    static constexpr int kFilterVQ40 = 5;
    static constexpr int kWavePCM = 4;
    static constexpr float kPhaseScale = 4.656612873077393e-10f; // 2^-31

    static void VcoCpp(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoXModDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoXModSingle(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModSingle(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncSingle(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void TGCpp(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept;

    // The four-lane vector kernels, one per portable kernel above.
    static void VcoVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoXModDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoXModSingleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModSingleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncSingleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoVPMDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept;
    static void TGVector(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept;
    // VcoVector and TGVector in one pass, group by group: the same result, each group's
    // state touched once per sample.
    static void VcoTGVector(const Context& ctx, int groups, Group* const* group, float* left,
                            float* right) noexcept;

    // TGVector and VcoTGVector for AVX2 (vector type 4): two groups per step in eight-lane
    // registers, each group's lanes computed exactly as the four-lane kernels compute them.
    static void TGAvx2(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept;
    static void VcoTGAvx2(const Context& ctx, int groups, Group* const* group, float* left, float* right) noexcept;

    // Whether a vector type selects the four-lane vector kernels: 2 (NEON), 3 (SSE2) and
    // 4 (AVX2; its voice kernels take two groups per step).
    static bool UsesVectorKernels(int vectorType) noexcept { return vectorType >= 2 && vectorType <= 4; }

    // The nine oscillator kernels by table index (portable, or those of a vector type), and
    // the voice kernel of a vector type.
    static VcoKernel OscillatorKernel(int index) noexcept;
    static VcoKernel OscillatorKernel(int index, int vectorType) noexcept;
    static VcoKernel PlainOscillatorKernel(int vectorType) noexcept;
    static VoiceKernel VoiceKernelFor(int vectorType) noexcept;
    // The one-pass plain oscillator and voice kernel of a vector type that uses the vector
    // kernels.
    static VoiceKernel OnePassKernelFor(int vectorType) noexcept { return vectorType == 4 ? &VcoTGAvx2 : &VcoTGVector; }

    // VcoTGAvx2 over `frames` samples of sounding groups (at least two), each pair's state
    // held in registers through the run; the same groups and outputs as sample by sample.
    static void PairedGroupsRun(const Context& ctx, int groups, Group* const* group, int frames, float* left,
                                float* right) noexcept;

    // The plain oscillator and voice kernels of the vector types over `frames` samples of
    // one sounding group (its state held in registers through the run), each sample's
    // output written as the one-pass kernel would write it.
    static void LoneGroupRun(const Context& ctx, Group& group, int frames, float* left,
                             float* right) noexcept;

    // Before the plain kernels render `frames` samples of the groups: every PCM VCO of a
    // group whose level sits at 0, aimed at 0, in each active lane (so unheard through the
    // run) has its positions moved over the run at once and is marked in pcmAhead, which the
    // vector kernels then leave out. True when any was; ClearPcmAhead ends the run.
    static bool MovePcmAhead(const Context& ctx, int groups, Group* const* group, int frames) noexcept;
    static void ClearPcmAhead(int groups, Group* const* group) noexcept {
        for (int gi = 0; gi < groups; ++gi)
            group[gi]->pcmAhead = 0;
    }
    // True when VCO k of a group with an active lane sits at level 0, aimed at 0, in each
    // active lane: a ramp on its target stands, so the VCO stays unheard through a run.
    static bool UnheardThroughRun(const Group& g, int k) noexcept {
        const uint32_t mask = g.activeMask & 15u;
        const PalvioTG::Ramp& level = g.vcoLevel[k];
        for (uint32_t m = mask; m != 0; m &= m - 1) {
            const int lane = __builtin_ctz(m);
            if (level.value[lane] != 0.0f || level.target[lane] != 0.0f)
                return false;
        }
        return mask != 0;
    }

    // One PCM sample of VCO vco of a lane: the sample at the position before the step.
    static void GenerateOscPCM(float& out, Group& group, int lane, int vco, const Context& ctx) noexcept;
    // GenerateOscPCM's step of the position alone, for a PCM VCO that is not heard.
    static void AdvanceOscPCM(Group& group, int lane, int vco, const Context& ctx) noexcept;
    // AdvanceOscPCM `steps` times, in closed form wherever the steps run between the zone's
    // loop start, its end and the buffer's end.
    static void AdvanceOscPCMBy(Group& group, int lane, int vco, const Context& ctx, int steps) noexcept;
    // One sample of the analog waveform at phase (after its decrement).
    static float AnalogWave(int waveform, int32_t phase, float edge, float triShape,
                            float pulseWidth) noexcept {
        const float e = float(phase) * kPhaseScale;
        switch (waveform) {
        case 0: { // triangle
            const float x = 1.0f - 2.0f * std::fabs(e);
            return x + triShape * x * x * x;
        }
        case 1: // saw
            return e - Clamp1(e * 128.0f * edge);
        default: {
            float gg = 2.0f * pulseWidth + e;
            if (gg >= 1.0f)
                gg -= 2.0f;
            return e - (gg + Clamp1(e * 128.0f * edge)) + Clamp1(gg * 128.0f * edge);
        }
        }
    }
    // One lane of the plain oscillator kernel: moves the lane's four phases (and PCM
    // positions) and writes its mix. A VCO at level 0 adds 0 without its waveform or PCM
    // sample (a PCM VCO's position still moves).
    static void PlainLane(const Context& ctx, Group& g, int lane) noexcept;
    // One lane of the voice kernel once the group's ramps and noise have moved: adds the
    // noise to the lane's mix, filters it and returns the filter's output.
    static float FilterLane(int filterType, Group& g, int lane) noexcept;
    // Clamp to -1..+1 that lets NaN through.
    static float Clamp1(float x) noexcept { return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x); }
    // The fixed-point cosine that stands for "PCM" in the VPM kernel.
    static float VpmCosine(int32_t phase) noexcept;
    // Whether a group has a lane to render: active and not fallen silent.
    static bool Sounding(const Group& g) noexcept { return (g.activeMask & ~g.silentMask) != 0; }
    // One step of a ramp, never past its target.
    static float RampStep(float value, float target, float step) noexcept {
        const float next = value + step;
        return step > 0.0f ? (next < target ? next : target) : (next > target ? next : target);
    }
};

inline void PalvioKernels::PlainLane(const Context& ctx, Group& g, int lane) noexcept {
    float out[4];
    for (int k = 0; k < 4; ++k) {
        const int32_t phase = int32_t(uint32_t(g.vcoPhase[k][lane]) - uint32_t(g.vcoIncrement[k][lane]));
        g.vcoPhase[k][lane] = phase;
        if (g.vcoLevel[k].value[lane] == 0.0f) {
            if (ctx.waveform[k] == kWavePCM)
                AdvanceOscPCM(g, lane, k, ctx);
            out[k] = 0.0f;
        } else if (ctx.waveform[k] == kWavePCM)
            GenerateOscPCM(out[k], g, lane, k, ctx);
        else
            out[k] = AnalogWave(ctx.waveform[k], phase, g.vcoEdge[k][lane], g.vcoTriShape[k][lane],
                                g.vcoPulseWidth[k][lane]);
    }
    g.oscMix[lane] = ((g.vcoLevel[3].value[lane] * out[3] + g.vcoLevel[2].value[lane] * out[2]) +
                      (g.vcoLevel[1].value[lane] * out[1] + g.vcoLevel[0].value[lane] * out[0])) *
                     0.5f;
}

inline float PalvioKernels::FilterLane(int type, Group& g, int lane) noexcept {
    // Soft saturation of the analog filters' inputs, bounded to +-1.
    auto saturate = [](float x) {
        if (x > 3.0f)
            return 1.0f;
        if (x < -3.0f)
            return -1.0f;
        const float x2 = x * x;
        return x * (27.0f + x2) / (27.0f + 9.0f * x2);
    };
    const float m = (g.oscMix[lane] + g.noiseLevel.value[lane] * g.noiseSample[lane]) * g.mixGain[lane];
    g.oscMix[lane] = m;
    const float f = g.cutoff.value[lane];
    const float q = g.resonance.value[lane];
    if (type == kFilterSR4) {
        // Four one-pole sections (pole f) with saturated negative feedback from the last;
        // r^8 in svfBand adds the boost that takes it into self-oscillation.
        const float gain = 1.0f - f;
        const float k = 3.6f * q + 0.39f * g.svfBand[lane];
        float(&s)[4][PalvioTG::kLanes] = g.sr4Stage;
        const float u = saturate(m - k * s[3][lane]);
        s[0][lane] += gain * (u - s[0][lane]);
        s[1][lane] += gain * (s[0][lane] - s[1][lane]);
        s[2][lane] += gain * (s[1][lane] - s[2][lane]);
        s[3][lane] += gain * (s[2][lane] - s[3][lane]);
        return s[3][lane];
    }
    if (type == kFilterVQ40) {
        // Two one-pole sections (pole f) with a driven, saturated input and feedback from
        // the second section.
        const float gain = 1.0f - f;
        float(&s)[2][PalvioTG::kLanes] = g.vq40Stage;
        const float u = saturate(2.0f * m - 3.0f * q * s[1][lane]);
        s[0][lane] += gain * (u - s[0][lane]);
        s[1][lane] += gain * (s[0][lane] - s[1][lane]);
        return s[1][lane];
    }
    const float x = m * g.filterDrive.value[lane];
    const float A = g.svfBand[lane];
    const float B = g.svfLow[lane];
    const float hp = Clamp1(x - B - 2.0f * q * A);
    const float a2 = Clamp1(A + 2.0f * f * hp);
    const float b2 = Clamp1(B + 2.0f * f * a2);
    const float a = 2.6664f * f < 1.0f ? 2.6664f * f : 1.0f;
    const float b = 0.5f - f > 0.0f ? 0.5f - f : 0.0f;
    const float c = (1.0f - a) + b * f;
    const float c2 = a * b2 + c * g.pole3[lane];
    const float d2 = c * g.pole4[lane] + a * c2;
    g.svfBand[lane] = a2;
    g.svfLow[lane] = b2;
    g.pole3[lane] = c2;
    g.pole4[lane] = d2;
    switch (type) {
    case 0:
        return b2;
    case 1:
        return d2;
    case 2:
        return hp;
    default:
        return a2;
    }
}

} // namespace velmar::sorvik::plugin::palvio
