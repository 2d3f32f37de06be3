// A stereo delay with an LFO-modulated read position, in three variants: a plain delay, a
// delay whose left side is two thirds of the right, and a modulated delay. Its lines come from
// the slot's shared delay memory at Reset.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelEffect.h"
#include "pellux/effect/SharedDelayMemory.h"

namespace velmar::pellux::effect {

class BastelFxStereoModDelay : public BastelGlidingEffect {
public:
    static constexpr unsigned kLineFrames = 65536;
    static constexpr int kMinimumDelay = 667;

    BastelFxStereoModDelay(int variant, SharedDelayMemory& memory) noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 both delay times, id 3 both feedbacks (which also set the wet level).
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;

    // The delay in frames of a time value 0..127.
    static int DelayFrames(int value) noexcept;
    float delayTarget(int channel) const noexcept { return target_[kDelayL + channel]; }
    float inputLevelTarget() const noexcept { return target_[kInput]; }
    float wetTarget() const noexcept { return target_[kWet]; }
    float feedbackTarget(int channel) const noexcept { return target_[kFeedbackL + channel]; }

private:
    enum { kDelayL, kDelayR, kFeedbackL, kFeedbackR, kDepth, kWet, kInput, kCount };
    void setInternal_(int index, int value) noexcept;
    void updateLevels_() noexcept;

    SharedDelayMemory& memory_;
    float* line_[2] = {};
    int variant_;
    int params_[11] = {};
    float ratio_ = 1.0f;
    float target_[kCount] = {}, value_[kCount] = {};
    int32_t phase_ = 0, increment_ = 0;
    unsigned index_ = 0;
};

} // namespace velmar::pellux::effect
