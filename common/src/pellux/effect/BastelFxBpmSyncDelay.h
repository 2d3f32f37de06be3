// A delay whose time is a note value of the host tempo, each channel's echo fed back into the
// other. A note value longer than the line at a slow tempo falls back to the longest that
// fits. Its lines come from the slot's shared delay memory at Reset.
#pragma once

#include "pellux/effect/BastelEffect.h"
#include "pellux/effect/SharedDelayMemory.h"

namespace velmar::pellux::effect {

class BastelFxBpmSyncDelay : public BastelGlidingEffect {
public:
    static constexpr unsigned kLineFrames = 131072;

    explicit BastelFxBpmSyncDelay(SharedDelayMemory& memory) noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 "Time" (a note value), id 3 "Feedback"; other ids answer 0.
    int SetParameter(int id, int value) noexcept override;
    void SetTempo(int tempoTimes10) noexcept override;
    void Reset() noexcept override;

    float delayTarget() const noexcept { return delayTarget_; }
    float feedbackTarget() const noexcept { return feedbackTarget_; }
    float inputTarget() const noexcept { return inputTarget_; }

private:
    void update_() noexcept;

    SharedDelayMemory& memory_;
    float* line_[2] = {};
    int tempo_ = 120, longest_ = 13, time_ = 0, feedback_ = 0;
    float inputTarget_ = 0.8f, input_ = 0.8f, feedbackTarget_ = 0.8f, fb_ = 0.8f;
    float delayTarget_ = 26214.0f, delay_ = 26214.0f;
    float cross_[2] = {};
    unsigned index_ = 0;
};

} // namespace velmar::pellux::effect
