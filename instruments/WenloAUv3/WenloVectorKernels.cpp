// The four-lane oscillator kernels of the Wenlo tone generator: the family's plain, sync,
// cross-modulation and VPM kernels (HespaVectorOscillatorKernels.h) with Hespa's waveforms
// and a sine at step 4, one voice group per step, with the arithmetic
// of the portable ones in WenloKernels.cpp. They change only the lanes whose active bit is
// set, as the portable kernels do. The VPM kernel forms its depth product in double
// precision (exact for two floats), so its phases follow the portable kernel's bit for bit.

#include "HespaAUv3/HespaVectorOscillatorKernels.h"
#include "WenloAUv3/WenloKernels.h"

namespace velmar::sorvik::plugin::wenlo {

namespace {

using namespace hespa::vector_oscillator_kernels;
using Group = WenloKernels::Group;
using Context = WenloKernels::Context;
using Waves4 = hespa::vector_oscillator_kernels::HespaWaves4<true>;

} // namespace

// Per pair: the modulator steps and its wave, scaled by its level (the depth), moves the
// carrier's phase step; only the carriers are heard. A modulator at depth 0 in every lane
// moves nothing and a carrier at level 0 in every lane is not heard: their waveforms cost
// nothing, their phases still move.
void WenloKernels::VcoVPMDoubleVector(const Context& ctx, int groups, Group* const* group) noexcept {
    VpmVector<Waves4>(ctx, groups, group, 0.25f);
}

WenloKernels::VcoKernel WenloKernels::VectorOscillatorKernel_(int slot) noexcept {
    static constexpr VcoKernel kTable[kSlots] = {&PlainVector<Waves4>,
                                                 &ModulatedVector<Waves4, false, true, false>,
                                                 &ModulatedVector<Waves4, true, true, false>,
                                                 &ModulatedVector<Waves4, true, false, false>,
                                                 &ModulatedVector<Waves4, false, true, true>,
                                                 &ModulatedVector<Waves4, true, true, true>,
                                                 &ModulatedVector<Waves4, true, false, true>,
                                                 &VcoVPMDoubleVector,
                                                 &VcoVPMDoubleVector};
    return slot >= 0 && slot < kSlots ? kTable[slot] : &PlainVector<Waves4>;
}

} // namespace velmar::sorvik::plugin::wenlo
