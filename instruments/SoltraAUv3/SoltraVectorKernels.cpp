// The vector oscillator kernels of the Soltra tone generator: the family's plain, sync and
// cross-modulation kernels (HespaVectorOscillatorKernels.h, and on AVX2 their eight-lane
// forms) with Soltra's waveforms (HespaLaneSteps.inc), the arithmetic of the portable ones
// in SoltraKernels.cpp. VPM forms its modulation depth in double precision, as the portable
// kernel.

#include "SoltraAUv3/SoltraKernels.h"

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaVectorOscillatorKernels.h"

namespace velmar::sorvik::plugin::soltra {

namespace {

using namespace hespa::vector_oscillator_kernels;
using Group = SoltraKernels::Group;
using Context = SoltraKernels::Context;

// Soltra's waveforms for all four lanes of VCO k at their phases (as SoltraKernels::Wave).
using Waves4 = SetWaves4<hespa::HespaKernels::WaveSet::kSoltra>;

// VPM, the carriers heard at three quarters.
void VpmVector4(const Context& ctx, int groups, Group* const* group) noexcept {
    VpmVector<Waves4>(ctx, groups, group, 0.75f);
}

} // namespace

void SoltraKernels::VcoVector(const Context& ctx, int groups, Group* const* group) noexcept {
    PlainVector<Waves4>(ctx, groups, group);
}

bool SoltraKernels::UsesVectorKernels(int vectorType) noexcept {
    return hespa::HespaKernels::UsesVectorKernels(vectorType);
}

SoltraKernels::VcoKernel SoltraKernels::OscillatorKernelFor(int vectorType, int slot) noexcept {
    if (!UsesVectorKernels(vectorType))
        return OscillatorKernel(slot);
    // On AVX2 every mode takes the groups two by two.
    if (vectorType == 4 && slot >= 0 && slot < kModeSlots)
        return hespa::HespaKernels::Avx2OscillatorKernel(hespa::HespaKernels::WaveSet::kSoltra, slot);
    static constexpr VcoKernel kTable[kModeSlots] = {&VcoVector,
                                                     &ModulatedVector<Waves4, false, true, false>,
                                                     &ModulatedVector<Waves4, true, true, false>,
                                                     &ModulatedVector<Waves4, true, false, false>,
                                                     &ModulatedVector<Waves4, false, true, true>,
                                                     &ModulatedVector<Waves4, true, true, true>,
                                                     &ModulatedVector<Waves4, true, false, true>,
                                                     &VpmVector4,
                                                     &VpmVector4};
    return slot >= 0 && slot < kModeSlots ? kTable[slot] : &VcoVector;
}

} // namespace velmar::sorvik::plugin::soltra
