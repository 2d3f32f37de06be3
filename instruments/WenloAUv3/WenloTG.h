#pragma once

// The Wenlo tone generator: four oscillators that play as two variable-phase-modulation
// pairs (VCO 2 bends the phase of VCO 1, VCO 4 that of VCO 3) when "VCO Modulation" is on
// with the type VPM, and as the family's plain, cross-modulation and sync oscillators
// otherwise. It is the Hespa tone generator with its own kernel table (WenloKernels), its
// own block loop and voice counts, one control clock of 690 updates a second for the
// voices and the common MGs, modulation depths that follow the carrier's pitch, and the
// saturating output stage. Everything runs on the render thread except construction and
// SetSampleRate.

#include <cstdint>

#include "HespaAUv3/HespaTG.h"
#include "synth/DcBlocker.h"
#include "synth/SoftClipOutputStage.h"

namespace velmar::sorvik::plugin::wenlo {

class WenloTG : public hespa::HespaTG {
public:
    static constexpr int kControlRate = 690;
    // "VCO Mod Type" 3: the oscillators play as two VPM pairs.
    static constexpr int kModTypeVPM = 3;

    WenloTG();

    // The block loop: mode and voice-count changes at the block start, then per sample
    // events, clocks, voice updates and the two kernels. The output, without its constant
    // offset, replaces the buffers.
    void ProcessReplacing(const float* const* inputs, float* const* outputs, int frames) noexcept;
    // The output stage's ramp to 4 x "Master Volume" (0 while muted), then the saturating curve.
    void PostProcessReplacing(const float* const* inputs, float* const* outputs,
                              int frames) noexcept override;
    // The note start of the Yorvin tone generator: velocity 0 is a note-off and nothing
    // more; any other velocity starts the note as the family does.
    void NoteOn(int note, int velocity) noexcept override;
    // One control step of the voice (or, with -1, of every voice whose clock is due),
    // then of the common MGs. force marks a note start.
    void UpdateVoice(int voice, int force) noexcept override;

    // The chord is loaded as it is: the voice counts do not depend on its size.
    bool SetChordMemory(const char* memory) noexcept;
    void SetChordMemoryData() noexcept override;

    // The kernel the constructor put into mode slot `slot` (0..8) and the voice kernel.
    VcoKernel VcoKernelAt(int slot) const noexcept { return vcoKernels_[slot % kVcoModeSlots]; }
    VoiceKernel VoiceKernelInUse() const noexcept { return voiceKernel_; }
    // The modulation depth factor of a carrier increment: min(increment x 2^-25, 0.5).
    static float DepthFactor(int32_t carrierIncrement) noexcept;

protected:
    void StartLane_(int voice, int note, int velocity, int unisonSide, float unisonOffset, int start,
                    int vcoMask) noexcept override;
    // The lanes and the common MGs run one clock at the envelope's rate.
    ControlClocks ControlClocks_() const noexcept override {
        return {voiceGroupsInUse_ * kLanes, 0, kControlRate, kControlRate};
    }

private:
    synth::SoftClipOutputStage::Kernel postProcess_ = nullptr;
    synth::DcBlocker dcBlocker_;

    bool VpmOn_() const noexcept;
    void ApplyVoiceCounts_() noexcept;
    void ControlStep_(int voice, int ticks, int force) noexcept;
    void CommonControlStep_() noexcept;
};

} // namespace velmar::sorvik::plugin::wenlo
