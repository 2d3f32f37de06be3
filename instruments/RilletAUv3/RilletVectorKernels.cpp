// The vector voice kernel of the Rillet tone generator: the family's voice step for "LPF12"
// to "SR4", and "VQ40" with the limiter in its loop (HespaLaneSteps.inc), with the
// arithmetic of the portable kernel; one voice group per step on four lanes, two on AVX2.

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaVectorOscillatorKernels.h"
#include "RilletAUv3/RilletKernels.h"

namespace velmar::sorvik::plugin::rillet {

void RilletKernels::TGVector(const Context& ctx, int groups, Group* const* group, float* left,
                             float* right) noexcept {
    hespa::vector_oscillator_kernels::LimiterTGVector(ctx, groups, group, left, right);
}

RilletKernels::VoiceKernel RilletKernels::VoiceKernelFor(int vectorType) noexcept {
    if (vectorType == 4)
        return hespa::HespaKernels::Avx2LimiterVoiceKernel();
    return hespa::HespaKernels::UsesVectorKernels(vectorType) ? &TGVector : &TGCpp;
}

} // namespace velmar::sorvik::plugin::rillet
