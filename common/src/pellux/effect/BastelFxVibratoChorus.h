// An organ vibrato and chorus: four modulated all-pass sections on the mono sum, a short swept
// delay and fixed filters, with six presets (even ones vibrato, odd ones chorus). The first
// stage of the "Organ Effect" composite.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxVibratoChorus : public BastelGlidingEffect {
public:
    static constexpr unsigned kLineFrames = 256;
    static constexpr int32_t kIncrement = 682500;

    BastelFxVibratoChorus() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 "Preset" (six steps), id 3 "Wet/Dry".
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    int preset() const noexcept { return params_[3]; }
    float dryInTarget() const noexcept { return target_[kDryIn]; }
    float vibratoGainTarget() const noexcept { return target_[kVibratoGain]; }

private:
    enum { kTrim, kVibratoGain, kDryIn, kDepthA, kDepthB, kDelayDepth, kMix, kCount };
    void update_() noexcept;

    int params_[4] = {127, 127, 0, 0};
    float target_[kCount] = {}, value_[kCount] = {};
    int32_t phase_ = 0;
    float o_ = 0;
    float apIn_ = 0, ap_[4] = {};
    float lp_ = 0, hp_ = 0, hpIn_ = 0, g_ = 0, gIn_ = 0, g2_ = 0;
    float line_[kLineFrames] = {};
    unsigned write_ = 0;
};

} // namespace velmar::pellux::effect
