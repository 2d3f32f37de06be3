#include "LurvikAUv3/LurvikTG.h"

#include "HespaAUv3/HespaKernels.h"
#include "LurvikAUv3/LurvikKernels.h"

namespace velmar::sorvik::plugin::lurvik {

using hespa::HespaKernels;

LurvikTG::LurvikTG() {
    // The vector kernel set plays single cross-modulation in every mode slot; the portable
    // set keeps the family's mode kernels with the heavier VPM weight.
    if (HespaKernels::UsesVectorKernels(vectorType_)) {
        const VcoKernel xmodSingle = HespaKernels::OscillatorKernelFor(vectorType_, 4);
        VcoKernel slots[kVcoModeSlots];
        for (VcoKernel& slot : slots)
            slot = xmodSingle;
        InstallKernels_(slots, LurvikKernels::VoiceKernelFor(vectorType_));
    } else {
        const VcoKernel slots[kVcoModeSlots] = {
            &HespaKernels::VcoCpp,        &HespaKernels::VcoXModDouble, &HespaKernels::VcoSyncXModDouble,
            &HespaKernels::VcoSyncDouble, &HespaKernels::VcoXModSingle, &HespaKernels::VcoSyncXModSingle,
            &HespaKernels::VcoSyncSingle, &LurvikKernels::VcoVPMDouble, &LurvikKernels::VcoVPMDouble};
        InstallKernels_(slots, LurvikKernels::VoiceKernelFor(vectorType_));
    }
    ResetArpNoteOnLatch();
    ResetArpeggiator();
}

void LurvikTG::InstallKernels_(const VcoKernel (&slots)[kVcoModeSlots], VoiceKernel voice) noexcept {
    for (int slot = 0; slot < kVcoModeSlots; ++slot)
        vcoKernels_[slot] = slots[slot];
    voiceKernel_ = voice;
}

void LurvikTG::Suspend() noexcept {
    ResetAllControllers();
}

float LurvikTG::NoiseTarget_(float y) const noexcept {
    return 0.25f * y * y + 0.00001f;
}

float LurvikTG::LevelScale_(const VOICE_PARAM&, int, int) const noexcept {
    return 0.25f;
}

void LurvikTG::SideWeights_(int, float& left, float& right) const noexcept {
    left = right = 1.0f;
}

float LurvikTG::FilterTypeGain_(int) const noexcept {
    return 1.0f;
}

} // namespace velmar::sorvik::plugin::lurvik
