// An envelope-controlled wah for electric piano: the sum of both channels drives an envelope
// follower that tunes a resonant two-state filter on each channel, followed by a fixed tone
// section, a gain and a soft clip, mixed with the dry input.
#pragma once

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect::EPQelWahImpl {

class BastelFxEPQelWah : public BastelGlidingEffect {
public:
    static constexpr float kPeakDecay = 0.999734282f;

    BastelFxEPQelWah() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 "Sens", id 3 "Freq" (value modulo 128).
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    float envelope() const noexcept { return envelope_; }
    float peak() const noexcept { return peak_; }
    float control() const noexcept { return control_; }
    float wetTarget() const noexcept { return target_[kWet]; }

private:
    enum { kSens, kAttack, kEnvScale, kEnvOffset, kPedal, kPedalWeight, kTuneA, kTuneB, kDampA, kDampB,
           kToneA1, kToneA2, kToneB0, kToneB1, kToneB2, kGain, kWet, kCount };
    void update_() noexcept;

    int params_[8] = {1, 1, 64, 84, 23, 0, 20, 100};
    float target_[kCount] = {}, value_[kCount] = {};
    float hpX_ = 0, hpY_ = 0, peak_ = 0, envelope_ = 0, control_ = 0;
    float s1_[2] = {}, s2_[2] = {};
    dsp::BiquadState tone_[2];
};

} // namespace velmar::pellux::effect::EPQelWahImpl
