#pragma once

// The per-sample kernels the Lurvik, Pendro and Rillet tone generators add to the family's.
// Their oscillator kernels are the family's (HespaKernels): single cross-modulation for
// Lurvik, the plain oscillators for Pendro, double cross-modulation for Rillet. Added here:
// the VPM kernel with the heavier carrier weight these three use, and the voice kernel,
// which plays "LPF12" to "SR4" as the family's voice kernel does and "VQ40" as a two-pole
// low-pass whose resonance runs through a high-pass, a low-pass and the soft limiter
// Limiter35 in the feedback loop. Both voice kernels come as the portable reference and as
// a four-lane vector kernel (vector types 2, 3 and 4).

#include "HespaAUv3/HespaKernels.h"

namespace velmar::sorvik::plugin::lurvik {

class LurvikKernels {
public:
    using Group = hespa::HespaTG::VOICE_PARAM;
    using Context = hespa::HespaTG::KERNEL_CONTEXT;
    using VcoKernel = hespa::HespaTG::VcoKernel;
    using VoiceKernel = hespa::HespaTG::VoiceKernel;

    // Input scale of the "VQ40" filter.
    static constexpr float kVq40InputScale = 0.12848654f;

    // VCO 2 modulates the phase of VCO 1 and VCO 4 that of VCO 3; the carriers are heard
    // at 0.75 x (L1 y1 + L3 y3).
    static void VcoVPMDouble(const Context& ctx, int groups, Group* const* group) noexcept;
    static void TGCpp(const Context& ctx, int groups, Group* const* group, float* left,
                      float* right) noexcept;
    static void TGVector(const Context& ctx, int groups, Group* const* group, float* left,
                         float* right) noexcept;

    static VoiceKernel VoiceKernelFor(int vectorType) noexcept;

    // One sample of the "VQ40" filter of one lane: input x (after drive), pole f, feedback
    // path coefficient c, feedback gain r; updates the five states and returns the output.
    static float Vq40(float x, float f, float c, float r, float& stage1, float& stage2, float& lowPass,
                      float& highPass, float& previous) noexcept;
};

} // namespace velmar::sorvik::plugin::lurvik
