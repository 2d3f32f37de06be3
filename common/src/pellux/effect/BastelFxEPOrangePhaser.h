// A four-stage electric-piano phaser with a resonance (feedback) control and a slow follower
// on its sweep.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxEPOrangePhaser : public BastelGlidingEffect {
public:
    BastelFxEPOrangePhaser() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 the speed (0..127 over the 206 speeds), id 3 the resonance.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    float feedbackTarget() const noexcept { return target_[kFeedback]; }
    int32_t increment() const noexcept { return increment_; }

private:
    enum { kManual, kWeight, kFeedback, kWet, kCount };
    void update_() noexcept;

    int params_[5] = {45, 45, 127, 33, 100};
    int32_t increment_ = 0, phase_ = 0;
    float target_[kCount] = {}, value_[kCount] = {};
    float q_ = 0;
    dsp::AllPass1 stage_[2][4];
};

} // namespace velmar::pellux::effect
