// The control panel of an electric piano: preamp gain, an optional low-cut, low and high
// shelves and a tremolo that is a sine tremolo on both channels or an optical-style tremolo in
// stereo opposition. The first stage of the "EP Effect" composite.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxEPPanel : public BastelGlidingEffect {
public:
    BastelFxEPPanel() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 type (bit 6), 3 low gain, 4 high gain, 5 tremolo type (three steps), 6 depth, 7 speed.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    enum Value {
        kPreamp, kCutB0, kCutB1, kCutA1, kLowA1, kLowB0, kLowB1, kHighA1, kHighB0, kHighB1, kOne,
        kTremLift, kTremR, kTremFloor, kTremT, kSine, kOn, kCount
    };
    float target(Value v) const noexcept { return target_[v]; }
    int parameter(int index) const noexcept { return params_[index]; }
    int32_t increment() const noexcept { return increment_; }

private:
    void update_() noexcept;

    int params_[7] = {0, 100, 64, 64, 1, 64, 64};
    float target_[kCount] = {}, value_[kCount] = {};
    int32_t increment_ = 0, phase_ = 0;
    float cut_[2][2] = {}, low_[2][2] = {}, high_[2][2] = {}, follower_[2] = {};
};

} // namespace velmar::pellux::effect
