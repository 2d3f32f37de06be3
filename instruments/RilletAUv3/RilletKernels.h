#pragma once

// The voice kernel of the Rillet tone generator. "VQ40" is a two-pole low-pass whose
// resonance runs through a high-pass, a low-pass and the soft limiter Limiter35 in the
// feedback loop, so that the loop can never run away however hard it is driven; every
// other "VCF Type" plays the family's voice loop (Soltra's), so every type a program can
// choose sounds. The kernel comes as the portable reference and as vector kernels with the
// same arithmetic: four lanes (vector types 2 and 3) and two groups a step (4, AVX2).

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaTG.h"

namespace velmar::sorvik::plugin::rillet {

class RilletKernels {
public:
    using Group = hespa::HespaTG::VOICE_PARAM;
    using Context = hespa::HespaTG::KERNEL_CONTEXT;
    using VoiceKernel = hespa::HespaTG::VoiceKernel;

    // Input scale of the "VQ40" filter.
    static constexpr float kVq40InputScale = hespa::HespaKernels::kLimiterInputScale;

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

} // namespace velmar::sorvik::plugin::rillet
