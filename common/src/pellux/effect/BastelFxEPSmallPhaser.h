// A four-stage electric-piano phaser whose colour control changes its whole coefficient set,
// with two feedback paths and an output shelf.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxEPSmallPhaser : public BastelGlidingEffect {
public:
    BastelFxEPSmallPhaser() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 the speed (0..127 over the 206 speeds), id 3 the colour.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    int speed() const noexcept { return params_[2]; }
    int32_t increment() const noexcept { return increment_; }
    float sweep() const noexcept { return lastSweep_; }

private:
    enum { kA2, kA3, kA4, kA5, kFbR, kFbS, kDirect, kColour, kManual, kWeight, kWet, kCount };
    void update_() noexcept;

    int params_[6] = {127, 42, 23, 127, 114, 100};
    int32_t increment_ = 0, phase_ = 0;
    float target_[kCount] = {}, value_[kCount] = {};
    dsp::AllPass1 stage_[2][4];
    float r_[2] = {}, fPrev_[2] = {}, iPrev_[2] = {};
    float lastSweep_ = 0;
};

} // namespace velmar::pellux::effect
