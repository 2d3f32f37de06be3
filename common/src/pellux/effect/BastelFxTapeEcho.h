// A tape echo: a stereo feedback delay with a pre-filter, saturation and damping in the loop,
// a delay time that glides like tape when changed, and a slow pitch wobble. Its lines come
// from the slot's shared delay memory at Reset.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelEffect.h"
#include "pellux/effect/SharedDelayMemory.h"

namespace velmar::pellux::effect::TapeEchoImpl {

class BastelFxTapeEcho : public BastelGlidingEffect {
public:
    static constexpr unsigned kLineFrames = 262144;

    explicit BastelFxTapeEcho(SharedDelayMemory& memory) noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 "Delay Time", id 3 "Feedback" (value modulo 128).
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    float delayTarget() const noexcept { return delayTarget_; }
    float delay() const noexcept { return delay_; }
    float loopGainTarget() const noexcept { return target_[kLoop]; }

private:
    enum { kPreTone, kWet, kLoop, kHighDamp, kLowGc, kLowU, kSaturation, kWobbleDepth, kCount };
    void update_() noexcept;

    SharedDelayMemory& memory_;
    float* line_[2] = {};
    int params_[10] = {64, 127, 127, 76, 36, 65, 75, 127, 127, 7};
    float target_[kCount] = {}, value_[kCount] = {};
    float delayTarget_ = 0, delay_ = 0;
    int32_t wobbleIncrement_ = 0, wobble_ = 0;
    float a1_[2] = {}, a2_[2] = {}, t_[2] = {}, tPrev_[2] = {}, y_[2] = {}, echo_[2] = {};
    unsigned index_ = 0;
};

} // namespace velmar::pellux::effect::TapeEchoImpl
