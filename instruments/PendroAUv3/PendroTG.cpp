/*
 * Chooses the oscillator kernels once, at construction, and overrides two hooks that shape the
 * noise target and the stereo weights. One path fills all mode slots with a single kernel, the
 * other lists a kernel per slot, and both take the voice kernel for the same vector type.
 */
#include "PendroAUv3/PendroTG.h"

#include "HespaAUv3/HespaKernels.h"
#include "SoltraAUv3/SoltraKernels.h"
#include "plugin/ProcessorFeatures.h"

namespace velmar::sorvik::plugin::pendro {

using hespa::HespaKernels;
using soltra::SoltraKernels;

PendroTG::PendroTG() : PendroTG(velmar::ostin::core::math::vector_type()) {}

PendroTG::PendroTG(int vectorType) : LurvikTG(vectorType) {
    if (HespaKernels::UsesVectorKernels(vectorType)) {
        VcoKernel slots[kVcoModeSlots];
        for (VcoKernel& slot : slots)
            slot = HespaKernels::PlainOscillatorKernel(vectorType);
        InstallKernels_(slots, SoltraKernels::VoiceKernelFor(vectorType));
    } else {
        // Position in this array is the mode slot, so the order matters; the last two slots share
        // one kernel.
        const VcoKernel slots[kVcoModeSlots] = {
            &HespaKernels::VcoCpp,        &HespaKernels::VcoXModDouble, &HespaKernels::VcoSyncXModDouble,
            &HespaKernels::VcoSyncDouble, &HespaKernels::VcoXModSingle, &HespaKernels::VcoSyncXModSingle,
            &HespaKernels::VcoSyncSingle, &SoltraKernels::VcoVPMDouble, &SoltraKernels::VcoVPMDouble};
        InstallKernels_(slots, SoltraKernels::VoiceKernelFor(vectorType));
    }
}

// The small constant keeps the result above zero when y is 0.
float PendroTG::NoiseTarget_(float y) const noexcept {
    return y * y + 0.00001f;
}

// Side 0 leans right and side 2 left by "Unison Spread" s; any other side sits in the
// middle at half level on each.
void PendroTG::SideWeights_(int unisonSide, float& left, float& right) const noexcept {
    // The two weights add up to 1 for every side: with s = 0.5, side 0 gives left 0.25 and right
    // 0.75, and with s = 0 all sides are centred.
    const float s = progParams_[91].value;
    switch (unisonSide) {
    case 0:
        left = 0.5f - 0.5f * s;
        right = 0.5f + 0.5f * s;
        break;
    case 2:
        left = 0.5f + 0.5f * s;
        right = 0.5f - 0.5f * s;
        break;
    default:
        left = right = 0.5f;
        break;
    }
}

} // namespace velmar::sorvik::plugin::pendro
