// The amplitude envelope of a pad: attack, hold, decay and sustain stages moving linearly
// and squared on output, and a separate release multiplier; both gains are smoothed.
// Times are in 0.1 ms, levels Q15.
#pragma once

#include <cstdint>

#include "padengine/Q15Ramp.h"

namespace velmar::sorvik::plugin::corvo {

class AmpEG {
public:
    static constexpr int32_t kRampFactor = 1024;

    explicit AmpEG(float sampleRate) : rate_(sampleRate) {}

    void setAttackTime(int value) noexcept;
    void setHoldTime(int value) noexcept;
    void setDecayTime(int value) noexcept;
    void setReleaseTime(int value) noexcept;
    void setSustainLevel(int value) noexcept;
    void setSampleRate(float rate) noexcept;
    void reset() noexcept;
    void triggerOn() noexcept;
    void triggerOff() noexcept;
    void process() noexcept;
    bool interpolateCoef() noexcept;
    int32_t getEG() const noexcept { return int32_t((int64_t(envelope_.current) * release_.current) >> 15); }
    bool isFinished() const noexcept;

    int32_t stage() const noexcept { return stage_; }
    uint32_t attackFrames() const noexcept { return attackFrames_; }
    int32_t sustain() const noexcept { return sustain_; }
    int32_t envelopeTarget() const noexcept { return envelope_.target; }
    int32_t envelopeGain() const noexcept { return envelope_.current; }

private:
    uint32_t framesOf_(int32_t time) const noexcept;
    void advanceStage_() noexcept;

    float rate_ = 44100.0f;
    int32_t attack_ = 0, hold_ = 0, decay_ = 0;
    int32_t sustain_ = 0;
    int32_t releaseTime_ = 0;
    int32_t stage_ = 0;
    float level_ = 0;
    uint32_t attackFrames_ = 1, holdFrames_ = 1, decayFrames_ = 1;
    uint32_t counter_ = 0;
    int32_t releaseState_ = 0;
    float releaseLevel_ = 0;
    uint32_t releaseFrames_ = 1;
    Q15Ramp envelope_;
    Q15Ramp release_;
};

} // namespace velmar::sorvik::plugin::corvo
