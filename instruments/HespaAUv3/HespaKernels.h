#pragma once

// The per-sample kernels of the Hespa tone generator. The oscillator kernels advance
// the four oscillators of every active lane and write its oscillator sum (plain, and the
// cross-modulation, sync and VPM modes); the voice kernel adds noise, filters by the
// program's VCF Type, applies the output gains and sums all voices into one stereo
// sample. They work on voice groups of four lanes; a group whose active mask is 0 costs
// nothing. The oscillator kernels are the family's (HespaOscillatorKernels.h, shared with
// Soltra and Wenlo) with Hespa's waveforms. The oscillator kernels and the voice kernel
// also come as four-lane vector kernels (HespaVectorKernels.cpp,
// HespaVectorOscillatorKernels.h), which vector types 2 (NEON), 3 (SSE2) and 4 (AVX2) run;
// every other vector type runs the portable kernels, so no entry is ever empty. On AVX2 the
// voice kernel and the oscillator kernels take two groups a pass.

#include <cstdint>

#include "HespaAUv3/HespaTG.h"

namespace velmar::sorvik::plugin::hespa {

class HespaKernels {
public:
    using Group = HespaTG::VOICE_PARAM;
    using Context = HespaTG::KERNEL_CONTEXT;
    using VcoKernel = HespaTG::VcoKernel;
    using VoiceKernel = HespaTG::VoiceKernel;
    using RunKernel = HespaTG::RunKernel;

    static void VcoCpp(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoXModDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoXModSingle(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncXModSingle(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoSyncSingle(const Context& ctx, int groups, Group* const* group) noexcept;
    static void VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void TGCpp(const Context& ctx, int groups, Group* const* group, float* left,
                      float* right) noexcept;

    // The kernel table entries 1-8 by index (0 and anything else: the plain kernel).
    static VcoKernel OscillatorKernel(int index) noexcept;
    // True for the vector types that run the vector kernels (2 NEON, 3 SSE2, 4 AVX2).
    static bool UsesVectorKernels(int vectorType) noexcept;
    // The plain oscillator and the voice kernel of a vector type.
    static VcoKernel PlainOscillatorKernel(int vectorType) noexcept;
    // The kernel table entry 0-8 of a vector type.
    static VcoKernel OscillatorKernelFor(int vectorType, int index) noexcept;
    static VoiceKernel VoiceKernelFor(int vectorType) noexcept;
    // The waveform sets of the vector kernels: Hespa's, Hespa's with a sine at step 4
    // (Wenlo's), Soltra's and Jaspin's (HespaLaneSteps.inc).
    enum class WaveSet : int { kHespa, kHespaSine, kSoltra, kJaspin };
    // The kernel table entry 0-6 of vector type 4 (AVX2: two groups a pass) with the
    // waveforms of a set; 7 and 8 give VPM (with a sine at step 4, or Soltra's waveforms).
    static VcoKernel Avx2OscillatorKernel(WaveSet set, int index) noexcept;
    // Jaspin's two master/slave pairs, always synced and cross-modulated, with its
    // waveforms, on AVX2 (the four-lane form: vector_oscillator_kernels::SyncPairsVector).
    static VcoKernel Avx2SyncPairsKernel() noexcept;
    // The voice kernel with the limiter in the "VQ40" loop (Rillet's, input scale
    // kLimiterInputScale) on AVX2 (four lanes: vector_oscillator_kernels::LimiterTGVector).
    static constexpr float kLimiterInputScale = 0.12848654f;
    static VoiceKernel Avx2LimiterVoiceKernel() noexcept;
    // A kernel that runs an oscillator kernel and the voice kernel in one pass over the
    // groups, with the result of running them in turn; nullptr where there is none (only
    // the AVX2 oscillator kernels above with an AVX2 voice kernel have one).
    static VoiceKernel OnePassKernel(VcoKernel oscillators, VoiceKernel voices) noexcept;
    // That one-pass kernel over a run of samples (left[i], right[i] the run's sample i), with
    // the result of calling it sample by sample: each pair of groups is held side by side
    // through the run, so its fields load and store as whole eight-lane values; nullptr
    // where OnePassKernel gives none.
    static RunKernel OnePassRunKernel(VcoKernel oscillators, VoiceKernel voices) noexcept;

    // One sample of waveform step `waveform` at the oscillator's phase; in VPM mode step 4
    // is a sine, otherwise 0 (there is no PCM waveform set).
    static float Wave(int waveform, int32_t phase, float slope, float triShape, float pulseWidth,
                      bool vpm) noexcept;
    // One step of a ramp, never past its target.
    static float RampStep(float value, float target, float step) noexcept {
        const float next = value + step;
        return step > 0.0f ? (next < target ? next : target) : (next > target ? next : target);
    }
    // The noise generator: +0.5 or -0.5 by bit 30 of the state, which then steps.
    static float Noise(uint32_t& state) noexcept {
        if ((state & 0x40000000u) == 0) {
            state = (state << 1) ^ 8393u;
            return 0.5f;
        }
        state <<= 1;
        return -0.5f;
    }
};

} // namespace velmar::sorvik::plugin::hespa
