#pragma once

// Four drum voices over one column block: their start, their 64-frame refresh, key-on and
// key-off, one frame of the voice chain and the end-of-voice logic.

#include "plugin/synth/vstxsynth/CadrixAmp.h"
#include "plugin/synth/vstxsynth/CadrixLowBoost.h"
#include "plugin/synth/vstxsynth/CadrixPanpot.h"
#include "plugin/synth/vstxsynth/Q53710DrumIfxSender.h"
#include "plugin/synth/vstxsynth/Q53710DrumReleaser.h"
#include "plugin/synth/vstxsynth/StereoPCMPlayer.h"
#include "plugin/synth/vstxsynth/TennockPcmOscAmpEG.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix {

class LaneManager;

namespace StereoDrumSynth {

class Processor4 {
public:
    Processor4(LaneManager* laneManager, Q53710DrumSorvikDomainData* domainData, float rate,
               VoiceParameterSOA* block) noexcept;

    // Gives every pooled unit of entry e its slots (once, at construction).
    void registerModulePools(int e) noexcept;
    // Points the pooled units of entry e at their columns again.
    void updateModulePools(int e) noexcept;

    void setPartId(int e, int lane) noexcept;
    void KeyOn(int e, int velocity) noexcept;
    void KeyOff(int e) noexcept;
    void PrepareVoiceParams(int e, int velocity) noexcept;
    void UpdateVoiceParams(int e) noexcept;
    // Clears what a finished or silenced voice must not keep (the lane manager's reset).
    void ResetColumns(int e) noexcept;

    // One frame of the four entries, added into the frame's four bus sums.
    void ProcessFrame(int32_t (&sums)[4]) noexcept;
    // Whether the frame's chain after the sample player runs on the four-lane vector
    // kernel (where the target has one) or on the portable scalar units, its reference.
    void setVectorKernel(bool on) noexcept { vector_ = on && HasVectorKernel(); }
    bool vectorKernel() const noexcept { return vector_; }
    // Whether the processor has the vector instructions the kernel is compiled for
    // (vector_type() 2 NEON, 3 SSE2, 4 AVX2).
    static bool HasVectorKernel() noexcept;
    // Ends the sound of entry e when its envelope or sample is over.
    void EndOfVoice(int e) noexcept;
    // Starts the release of a sounding entry now.
    void FadeOut(int e) noexcept;
    // Moves entry e onto the silent sample and releases it.
    void CutSample(int e) noexcept;

    VoiceParameterSOA& block() noexcept { return *block_; }
    const CadrixAmp::Processor4& amp() const noexcept { return amp_; }
    const CadrixLowBoost::Processor4& lowBoost() const noexcept { return lowBoost_; }
    const StereoPCMPlayer::Processor4& player() const noexcept { return player_; }

private:
    // The values of the lane that entry e plays, or none.
    const int32_t* laneValues_(int e) const noexcept;
    template <class F> void forEachPooledUnit_(F&& f) noexcept;
    void chainScalar_(int32_t (&x)[2][4], int32_t (&sums)[4]) noexcept;
    void chainVector_(const int32_t (&x)[2][4], int32_t (&sums)[4]) noexcept;
    int32_t pitchCents_(const int32_t* values) const noexcept;

    LaneManager* laneManager_;
    Q53710DrumSorvikDomainData* domainData_;
    Q53710DrumCoefInterpolator16Pool* pool_;
    float rate_;
    VoiceParameterSOA* block_;
    CadrixLowBoost::Processor4 lowBoost_;
    TennockPcmOscAmpEG::Processor4 envelope_;
    CadrixAmp::Processor4 amp_;
    CadrixPanpot::Processor4 pan_;
    StereoPCMPlayer::Processor4 player_;
    TennockReleaser::Processor4 releaser_;
    IfxSender::Processor4 sender_;
    bool vector_ = HasVectorKernel();
};

} // namespace StereoDrumSynth
} // namespace velmar::sorvik::plugin::cadrix
