// The clav equaliser: four tone switches whose sixteen combinations each select a fixed curve
// of nine bell sections on the mono sum, and a saturation switch. With all four switches on
// the stereo input passes untouched.
#pragma once

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect::ClavEQImpl {

class BastelFxClavEQ : public BastelGlidingEffect {
public:
    static constexpr int kSections = 9;

    BastelFxClavEQ() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Ids 2..6 "Brilliant", "Treble", "Medium", "Soft", "Saturation": on from 32.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    int combination() const noexcept { return combination_; }
    float outputGainTarget() const noexcept { return gainTarget_; }
    // The section coefficients of a combination (0..15).
    static dsp::Biquad Section(int combination, int section) noexcept;

private:
    void update_() noexcept;

    int params_[5] = {};
    int combination_ = -1;
    bool active_ = true, saturate_ = false;
    float gainTarget_ = 1, gain_ = 1;
    dsp::Biquad target_[kSections], value_[kSections];
    dsp::BiquadState state_[kSections];
    float present_ = 0;
};

} // namespace velmar::pellux::effect::ClavEQImpl
