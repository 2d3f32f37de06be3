// One modulated delay line per channel whose two controls move it from a chorus (no feedback)
// to a flanger (feedback). Values set by SetParameter are taken over at 64-frame boundaries.
#pragma once

#include <cstdint>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxChorusFlanger : public BastelGlidingEffect {
public:
    static constexpr unsigned kLineFrames = 1024;

    BastelFxChorusFlanger() noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2 "Speed", id 3 "Depth" (value AND 127); other ids answer 0.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;
    // Codes 5 and 2 reset.
    void Notify(int code) noexcept override {
        if (code == kNotifySequenceStart || code == 2) Reset();
    }

    struct Values {
        int32_t increment = 0;
        float feedback = 0, mix = 0;
    };
    static Values ValuesFor(int speed, int depth) noexcept;
    // The LFO increment of a speed value 0..127 (the modulated delay uses the same table).
    static int32_t SpeedIncrement(int speed) noexcept;
    const Values& active() const noexcept { return active_; }

private:
    int params_[2] = {};
    Values active_;
    dsp::PendingHandover<Values> pending_;
    float feedback_ = 0, mix_ = 0;
    float line_[2][kLineFrames] = {};
    float lfo_[2] = {};
    int32_t phase_ = 0;
    unsigned write_ = 0;
};

} // namespace velmar::pellux::effect
