/*
 * Chooses Rillet's kernels and adapts Pendro's voice handling to them. The constructor installs
 * the oscillator slots and the voice kernel for one vector type; the overrides then supply the
 * level and filter gain factors and clear the filter loop when a voice starts.
 */
#include "RilletAUv3/RilletTG.h"

#include <algorithm>

#include "HespaAUv3/HespaKernels.h"
#include "RilletAUv3/RilletKernels.h"
#include "SoltraAUv3/SoltraKernels.h"
#include "plugin/ProcessorFeatures.h"

namespace velmar::sorvik::plugin::rillet {

using hespa::HespaKernels;
using soltra::SoltraKernels;

RilletTG::RilletTG() : RilletTG(velmar::ostin::core::math::vector_type()) {}

RilletTG::RilletTG(int vectorType) : PendroTG(vectorType) {
    if (HespaKernels::UsesVectorKernels(vectorType)) {
        // Every slot gets the same kernel, so the VCO mode does not change which oscillator code
        // runs.
        VcoKernel slots[kVcoModeSlots];
        for (VcoKernel& slot : slots)
            slot = HespaKernels::OscillatorKernelFor(vectorType, 1);
        InstallKernels_(slots, RilletKernels::VoiceKernelFor(vectorType));
    } else {
        // The position in this list selects the kernel, so the order matters; the last two slots
        // share the VPM kernel.
        const VcoKernel slots[kVcoModeSlots] = {
            &HespaKernels::VcoCpp,         &HespaKernels::VcoXModDouble,  &SoltraKernels::VcoSyncXModDouble,
            &SoltraKernels::VcoSyncDouble, &SoltraKernels::VcoXModSingle, &SoltraKernels::VcoSyncXModSingle,
            &SoltraKernels::VcoSyncSingle, &SoltraKernels::VcoVPMDouble,  &SoltraKernels::VcoVPMDouble};
        InstallKernels_(slots, RilletKernels::VoiceKernelFor(vectorType));
    }
}

// With VPM on, the modulators (VCOs 2 and 4) sound less the lower their carrier plays.
float RilletTG::LevelScale_(const VOICE_PARAM& group, int lane, int vco) const noexcept {
    float scale = kLevelScale;
    // vco counts from 0: 1 reads the increment of 0, and 3 that of 2. An increment of 2^23 gives a
    // factor of 0.25 and a scale of about 0.333; from 2^24 upwards the factor stays at 0.5.
    if ((vco == 1 || vco == 3) && ProgSwitch_(36) && progParams_[37].intValue == 3)
        scale *= std::min(float(group.vcoIncrement[vco - 1][lane]) * 2.9802322e-08f, 0.5f); // 2^-25
    return scale;
}

float RilletTG::FilterTypeGain_(int filterType) const noexcept {
    return filterType == kVQ40 ? 2.0f : 1.0f;
}

// A started voice also empties the limited feedback loop of "VQ40".
void RilletTG::StartLane_(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                          int vcoMask) noexcept {
    PendroTG::StartLane_(voice, note, velocity, unisonSide, unisonOffset, start, vcoMask);
    // The range check protects the group index below. With four lanes, voice 6 is lane 2 of group
    // 1.
    if (start == 0 || voice < 0 || voice >= kVoices)
        return;
    VOICE_PARAM& g = voiceGroups_[voice / kLanes];
    for (float(&stage)[kLanes] : g.vq40Loop)
        stage[voice % kLanes] = 0.0f;
}

} // namespace velmar::sorvik::plugin::rillet
