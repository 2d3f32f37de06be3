/*
 * Picks the oscillator and voice kernels for the processor when the generator is built, then runs
 * the family's block and removes the constant offset from its output. The remaining methods are
 * small hooks that the voice update calls for noise, level, side and filter gains, here mostly
 * constants.
 */
#include "LurvikAUv3/LurvikTG.h"

#include "HespaAUv3/HespaKernels.h"
#include "SoltraAUv3/SoltraKernels.h"
#include "plugin/ProcessorFeatures.h"

namespace velmar::sorvik::plugin::lurvik {

using hespa::HespaKernels;
using soltra::SoltraKernels;

LurvikTG::LurvikTG() : LurvikTG(velmar::ostin::core::math::vector_type()) {}

// While the JaspinTG constructor runs, virtual calls cannot reach this class's overrides, so the
// program rows are set once more in this body, after the kernels are installed.
LurvikTG::LurvikTG(int vectorType) : JaspinTG(vectorType) {
    // The vector set plays single cross-modulation in every mode slot; the portable set
    // keeps the family's mode kernels, VPM with the heavier carrier weight.
    if (HespaKernels::UsesVectorKernels(vectorType)) {
        VcoKernel slots[kVcoModeSlots];
        for (VcoKernel& slot : slots)
            slot = HespaKernels::OscillatorKernelFor(vectorType, 4);
        InstallKernels_(slots, SoltraKernels::VoiceKernelFor(vectorType));
    } else {
        const VcoKernel slots[kVcoModeSlots] = {
            &HespaKernels::VcoCpp,        &HespaKernels::VcoXModDouble, &HespaKernels::VcoSyncXModDouble,
            &HespaKernels::VcoSyncDouble, &HespaKernels::VcoXModSingle, &HespaKernels::VcoSyncXModSingle,
            &HespaKernels::VcoSyncSingle, &SoltraKernels::VcoVPMDouble, &SoltraKernels::VcoVPMDouble};
        InstallKernels_(slots, SoltraKernels::VoiceKernelFor(vectorType));
    }
    // The rows again from the normalised value 0, now with the three-value "Arp Range".
    for (int i = 0; i < kProgParams; ++i)
        SetProgParameter(i, 0.0f, false);
    ResetArpNoteOnLatch();
    ResetArpeggiator();
}

void LurvikTG::InstallKernels_(const VcoKernel (&slots)[kVcoModeSlots], VoiceKernel voice) noexcept {
    for (int slot = 0; slot < kVcoModeSlots; ++slot)
        vcoKernels_[slot] = slots[slot];
    voiceKernel_ = voice;
}

void LurvikTG::ProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept {
    JaspinTG::ProcessReplacing(inputs, outputs, frames);
    // The filter works in place on the finished block, so it must follow the family's call; with
    // no outputs or no frames it is skipped and its state stays untouched.
    if (outputs != nullptr && frames > 0)
        dcBlocker_.Process(outputs, frames);
}

void LurvikTG::Suspend() noexcept {
    ResetAllControllers();
}

float LurvikTG::getArpeggiatorRange(float v) const noexcept {
    return HespaTG::getArpeggiatorRange(v);
}

float LurvikTG::NoiseTarget_(float y) const noexcept {
    // The square law gives 0.0625 at half level, and the small constant keeps the target just
    // above zero when y is 0.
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
