/*
 * Turns stage times and a sustain level into two smoothed Q15 gains, one for attack to sustain and
 * one for release, which getEG multiplies. Each process call moves the linear levels one step and
 * gives their squares to the ramps as targets; interpolateCoef then moves the ramps towards them.
 * triggerOn restarts both parts, while triggerOff starts the release and lets the stages run on
 * beneath it. Stage lengths are counted in process calls.
 */
#include "padengine/AmpEG.h"

#include <algorithm>

namespace velmar::sorvik::plugin::corvo {

// At 44100 Hz a time of 1000 (100 ms) gives 4410 frames. The minimum of 1 keeps the divisions by
// these counts valid at time 0.
uint32_t AmpEG::framesOf_(int32_t time) const noexcept {
    return std::max<uint32_t>(1, uint32_t(float(time) * (rate_ * 0.0001f)));
}

void AmpEG::setAttackTime(int value) noexcept {
    const int32_t time = std::max(value, 0);
    if (time == attack_)
        return;
    attack_ = time;
    attackFrames_ = framesOf_(time);
}

void AmpEG::setHoldTime(int value) noexcept {
    const int32_t time = std::max(value, 0);
    if (time == hold_)
        return;
    hold_ = time;
    holdFrames_ = framesOf_(time);
}

void AmpEG::setDecayTime(int value) noexcept {
    const int32_t time = std::max(value, 0);
    if (time == decay_)
        return;
    decay_ = time;
    decayFrames_ = framesOf_(time);
}

void AmpEG::setReleaseTime(int value) noexcept {
    const int32_t time = std::max(value, 0);
    if (time == releaseTime_)
        return;
    releaseTime_ = time;
    releaseFrames_ = framesOf_(time);
}

void AmpEG::setSustainLevel(int value) noexcept {
    // Multiplying first keeps the precision: 64 gives 64 * 32767 / 127 = 16512.
    sustain_ = std::clamp(value, 0, 127) * 32767 / 127;
}

void AmpEG::setSampleRate(float rate) noexcept {
    if (rate == rate_)
        return;
    rate_ = rate;
    reset();
}

// Recomputes the lengths only; a sounding envelope keeps its stage, level and counter.
void AmpEG::reset() noexcept {
    attackFrames_ = framesOf_(attack_);
    holdFrames_ = framesOf_(hold_);
    decayFrames_ = framesOf_(decay_);
    releaseFrames_ = framesOf_(releaseTime_);
}

void AmpEG::triggerOn() noexcept {
    counter_ = 0;
    stage_ = 0;
    level_ = 0;
    if (attack_ == 0) {
        stage_ = 1;
        level_ = 32767;
        if (hold_ == 0)
            stage_ = 2;
    }
    envelope_.snap(attack_ == 0 ? 32767 : 0);
    releaseState_ = 0;
    releaseLevel_ = 32767;
    release_.snap(32767);
}

void AmpEG::triggerOff() noexcept {
    // A repeated call neither restarts a running release nor reopens a finished one.
    if (releaseState_ == 0)
        releaseState_ = 1;
}

void AmpEG::advanceStage_() noexcept {
    int32_t value = 0;
    switch (stage_) {
    case 0:
        ++counter_;
        level_ += 32767.0f / float(attackFrames_);
        if (counter_ >= attackFrames_ || level_ >= 32767.0f) {
            stage_ = 1;
            level_ = 32767;
            counter_ = 0;
        }
        value = int32_t(level_);
        break;
    case 1:
        if (++counter_ >= holdFrames_) {
            stage_ = 2;
            counter_ = 0;
        }
        // Hold sets no new target, so the full gain set by the attack or by triggerOn stays.
        return;
    case 2:
        ++counter_;
        level_ += float(sustain_ - 32767) / float(decayFrames_);
        if (counter_ >= decayFrames_ || level_ <= float(sustain_)) {
            stage_ = 3;
            level_ = float(sustain_);
            counter_ = 0;
        }
        value = int32_t(level_);
        break;
    default:
        value = sustain_;
        break;
    }
    const float x = std::clamp(float(value) * (1.0f / 32767.0f), 0.0f, 1.0f);
    // Squaring turns a half level of 16384 into a gain of 8192.
    envelope_.moveTo(int32_t(x * x * 32767.0f));
}

void AmpEG::process() noexcept {
    advanceStage_();
    if (releaseState_ != 1)
        return;
    releaseLevel_ = std::max(releaseLevel_ - 32767.0f / float(releaseFrames_), 0.0f);
    const float x = std::clamp(float(int32_t(releaseLevel_)) * (1.0f / 32767.0f), 0.0f, 1.0f);
    const auto target = int32_t(x * x * 32767.0f);
    release_.moveTo(target);
    // The square truncates to 0 once the level is at 181 or below, so the release ends slightly
    // before its linear level reaches 0.
    if (target == 0)
        releaseState_ = 2;
}

bool AmpEG::interpolateCoef() noexcept {
    // Both ramps advance before the test; calling them inside the || would skip the second while
    // the first moves.
    const bool a = envelope_.advance(kRampFactor);
    const bool b = release_.advance(kRampFactor);
    return a || b;
}

// Waits for the smoothed gain itself to reach 0, not just its target. With a sustain of 0 the
// envelope also finishes without triggerOff.
bool AmpEG::isFinished() const noexcept {
    return (releaseState_ == 2 && release_.current == 0) ||
           (stage_ == 3 && sustain_ == 0 && envelope_.current == 0);
}

} // namespace velmar::sorvik::plugin::corvo
