#pragma once

// The per-sample kernels of the Soltra tone generator, on the family's voice groups. The
// oscillator kernels advance the four oscillators of every active lane and write its
// oscillator mix: plain, cross-modulation, sync and both (DOUBLE: VCO 1 drives VCO 2 and
// VCO 3 drives VCO 4; SINGLE: VCO 1 drives the other three) and VPM (VCO 2 and VCO 4 move
// the phases of VCO 1 and VCO 3, which alone are heard, at three quarters). Waveform step
// 4 is a sine in every mode, so no waveform a program can choose is silent.
//
// The voice loop adds noise, applies the drive and filters by "VCF Type", weights each
// voice to the left and right and sums all voices into one stereo sample. It is the
// family's voice loop (the state-variable types, and "SR4" and "VQ40" through the family's
// ladder and two-pole filters), which the other tone generators that play Soltra's voice
// loop reach here.
//
// The portable kernels are the reference. The four-lane vector kernels (the plain, sync and
// cross-modulation oscillators and the voice loop; VPM runs its portable kernel) compute the
// same lane by lane; vector types 2 (NEON), 3 (SSE2) and 4 (AVX2) run them. Either table
// puts the mode kernels in the mode slots, so every mode sounds the same on every processor.

#include <cstdint>

#include "HespaAUv3/HespaTG.h"

namespace velmar::sorvik::plugin::soltra {

class SoltraKernels {
public:
    using Group = hespa::HespaTG::VOICE_PARAM;
    using Context = hespa::HespaTG::KERNEL_CONTEXT;
    using VcoKernel = hespa::HespaTG::VcoKernel;
    using VoiceKernel = hespa::HespaTG::VoiceKernel;
    static constexpr int kModeSlots = hespa::HespaTG::kVcoModeSlots;

    // Portable kernels.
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

    // The plain four-lane vector oscillator kernel.
    static void VcoVector(const Context& ctx, int groups, Group* const* group) noexcept;

    // True for the vector types that run the vector kernels (2 NEON, 3 SSE2, 4 AVX2).
    static bool UsesVectorKernels(int vectorType) noexcept;
    // The oscillator kernel of mode slot 0-8 (0 and anything else: the plain kernel),
    // portable and for a vector type.
    static VcoKernel OscillatorKernel(int slot) noexcept;
    static VcoKernel OscillatorKernelFor(int vectorType, int slot) noexcept;
    // The voice loop of a vector type: the vector form for 2, 3 and 4, else TGCpp.
    static VoiceKernel VoiceKernelFor(int vectorType) noexcept;

    // One sample of waveform step `waveform` (0 triangle, 1 saw, 2 and 3 pulse, 4 sine) at
    // the oscillator's phase, with its saw edge coefficient k1, triangle shape k3 and
    // pulse offset.
    static float Wave(int waveform, int32_t phase, float k1, float k3, float pulseOffset) noexcept;
};

} // namespace velmar::sorvik::plugin::soltra
