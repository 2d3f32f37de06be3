#include "WenloAUv3/WenloKernels.h"

#include "HespaAUv3/HespaOscillatorKernels.h"
#include "SoltraAUv3/SoltraKernels.h"

namespace velmar::sorvik::plugin::wenlo {

namespace {

using namespace hespa::oscillator_kernels;

// Hespa's waveforms with a sine at step 4 (as WenloKernels::Wave).
struct Waves {
    static float Wave(int waveform, int32_t phase, float slope, float triShape, float pulseWidth) noexcept {
        return WenloKernels::Wave(waveform, phase, slope, triShape, pulseWidth);
    }
};

} // namespace

void WenloKernels::VcoCpp(const Context& ctx, int groups, Group* const* group) noexcept {
    Plain<Waves>(ctx, groups, group);
}
void WenloKernels::VcoXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, false, true, false>(ctx, groups, group);
}
void WenloKernels::VcoSyncXModDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, true, true, false>(ctx, groups, group);
}
void WenloKernels::VcoSyncDouble(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, true, false, false>(ctx, groups, group);
}
void WenloKernels::VcoXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, false, true, true>(ctx, groups, group);
}
void WenloKernels::VcoSyncXModSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, true, true, true>(ctx, groups, group);
}
void WenloKernels::VcoSyncSingle(const Context& ctx, int groups, Group* const* group) noexcept {
    Modulated<Waves, true, false, true>(ctx, groups, group);
}

bool WenloKernels::UsesVectorKernels(int vectorType) noexcept {
    return vectorType == 2 || vectorType == 3 || vectorType == 4;
}

WenloKernels::VcoKernel WenloKernels::OscillatorKernelFor(int vectorType, int slot) noexcept {
    if (UsesVectorKernels(vectorType))
        return VectorOscillatorKernel_(slot);
    // The mode table: plain, X-MOD, SYNC & X-MOD and SYNC in DOUBLE, then the same in
    // SINGLE, then VPM for SINGLE and DOUBLE.
    static constexpr VcoKernel kTable[kSlots] = {&VcoCpp,        &VcoXModDouble,  &VcoSyncXModDouble,
                                                 &VcoSyncDouble, &VcoXModSingle,  &VcoSyncXModSingle,
                                                 &VcoSyncSingle, VcoVPMDoubleCpp, VcoVPMDoubleCpp};
    return slot >= 0 && slot < kSlots ? kTable[slot] : &VcoCpp;
}

// The voice loop is Soltra's (noise, drive, every filter type, output weights).
WenloKernels::VoiceKernel WenloKernels::VoiceKernelFor(int vectorType) noexcept {
    return soltra::SoltraKernels::VoiceKernelFor(vectorType);
}

} // namespace velmar::sorvik::plugin::wenlo
