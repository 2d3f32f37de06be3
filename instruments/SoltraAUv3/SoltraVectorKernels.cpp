// The four-lane vector oscillator kernels of the Soltra tone generator: the family's plain,
// sync and cross-modulation kernels (HespaVectorOscillatorKernels.h) with Soltra's
// waveforms, the arithmetic of the portable ones in SoltraKernels.cpp. VPM, whose
// modulation depth is computed in double precision, runs its portable kernel.

#include "SoltraAUv3/SoltraKernels.h"

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaVectorOscillatorKernels.h"

namespace velmar::sorvik::plugin::soltra {

namespace {

using namespace hespa::vector_oscillator_kernels;
using Group = SoltraKernels::Group;
using Context = SoltraKernels::Context;

// Soltra's waveforms for all four lanes of VCO k at their phases (as SoltraKernels::Wave).
struct Waves4 {
    static F4 Wave4(int waveform, const Group& g, int k, I4 phase) noexcept {
        const F4 p = ToFloat(phase) * kPhaseScale;
        switch (waveform) {
        case 0: {
            const F4 t = 1.0f - 2.0f * Abs(p);
            return t + Load(g.vcoTriShape[k]) * t * t * t;
        }
        case 1:
            return p - Clamp1(128.0f * Load(g.vcoSlope[k]) * p);
        case 2:
        case 3: {
            const F4 k1 = Load(g.vcoSlope[k]);
            F4 e = p + 2.0f * Load(g.vcoPulseWidth[k]);
            e = Select(e > 1.0f, e - 2.0f, e);
            return (p - Clamp1(128.0f * k1 * p)) - (e - Clamp1(128.0f * k1 * e));
        }
        default: {
            const F4 t = 1.0f - 2.0f * Abs(p);
            const F4 t2 = t * t;
            return t * (1.5703203f - 0.6421143f * t2 + 0.07186159f * t2 * t2);
        }
        }
    }
};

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
    static constexpr VcoKernel kTable[kModeSlots] = {&VcoVector,
                                                     &ModulatedVector<Waves4, false, true, false>,
                                                     &ModulatedVector<Waves4, true, true, false>,
                                                     &ModulatedVector<Waves4, true, false, false>,
                                                     &ModulatedVector<Waves4, false, true, true>,
                                                     &ModulatedVector<Waves4, true, true, true>,
                                                     &ModulatedVector<Waves4, true, false, true>,
                                                     &VcoVPMDouble,
                                                     &VcoVPMDouble};
    return slot >= 0 && slot < kModeSlots ? kTable[slot] : &VcoVector;
}

} // namespace velmar::sorvik::plugin::soltra
