/*
 * Plays one sample region per pad and adds it to the stereo output pairs chosen by the send gains.
 * A trigger latches region, direction and gate mode, then process runs frame by frame: ramps,
 * repeat, fetch, end test, mix, countdown. Setters store a value and move a ramp or recompute the
 * region, so a sounding note glides instead of jumping. Sample data is read only after
 * takeSampleInformation_ has run for the current sample. Two policies share the code: the twin
 * mixes in float and fades out the last raw frame on a retrigger, the other mixes in 16-bit fixed
 * point and lets the old sound run on as a tail.
 */
#include "padengine/PCMPart.h"

#include <algorithm>
#include <cmath>

#include "padengine/PadGainTables.h"

namespace velmar::sorvik::plugin::corvo {

namespace {

// Divisors of a whole note, indexed by repeatType_: index 4 gives quarter notes. Entry 0 must
// never be used as a divisor, so type 0 is tested for before the lookup.
constexpr int kRepeatDivisors[13] = {0, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};

int16_t saturate(int32_t value) noexcept {
    return int16_t(std::clamp(value, -32767, 32767));
}

} // namespace

template <class Policy>
BasicPCMPart<Policy>::BasicPCMPart(float sampleRate, float maximumSeconds, unsigned outputSlots,
                                   bool backwardRange)
    : slots_(outputSlots), maximumSeconds_(maximumSeconds), rate_(sampleRate), sends_(outputSlots + 1),
      envelope_(sampleRate), backwardRange_(!Policy::kTwin && backwardRange) {
    // reset leaves stop_ alone, so it gets its full gain here.
    stop_.snap(32767);
    reset();
}

// Position step per output frame with 12 fraction bits, so 4096 is one sample frame. sampleRate_
// is the sample's rate and rate_ the output's; 1.442695 turns a natural logarithm into octaves and
// 0.00083333335 turns cents into octaves. A 22050 Hz sample at 44100 Hz output gives about 2048,
// and 1200 cents up doubles that.
template <class Policy> int32_t BasicPCMPart<Policy>::pitchStep_() const noexcept {
    const float octaves =
        (std::log(sampleRate_) - std::log(rate_)) * 1.442695f + float(transpose_ + tune_) * 0.00083333335f;
    return int32_t(4096.0f * std::exp2(octaves));
}

template <class Policy> void BasicPCMPart<Policy>::computeRegion_() noexcept {
    if (frames_ == 0) {
        regionBegin_ = regionEnd_ = playLength_ = 0;
        return;
    }
    const uint32_t last = frames_ - 1;
    const float span = float(last);
    auto frameOf = [last](float value) { return std::min(last, uint32_t(std::max(0.0f, value))); };
    // Mirrors start and end, so they count from the sample's end: with 1000 frames, start 0 and
    // end 0.25 give the region 749 to 999.
    if (direction_ == 1 && backwardRange_) {
        regionBegin_ = frameOf(span - end_ * span);
        regionEnd_ = frameOf(span - start_ * span);
    } else {
        regionBegin_ = frameOf(start_ * span);
        regionEnd_ = frameOf(end_ * span);
    }
    // An inverted region gets no play length, and retrigger refuses it. Otherwise length scales
    // the inclusive frame count: 249 to 749 is 501 frames, and a length of 0.5 plays 250.
    if (regionEnd_ < regionBegin_)
        playLength_ = 0;
    else
        playLength_ = std::min(frames_, uint32_t(length_ * float(regionEnd_ - regionBegin_ + 1)));
}

template <class Policy> void BasicPCMPart<Policy>::reset() noexcept {
    held_ = false;
    playing_ = false;
    tailActive_ = false;
    publishAddress_(-1.0f);
    envelope_.reset();
    if (sample_)
        pitch_.snap(pitchStep_());
    else
        pitch_.snap(pitch_.target);
    levelRamp_.snap(levelGain_());
    panRamp_.snap(PadGainTables::pan(pan_));
    // Only the selected output pair starts open; snapping avoids a crossfade left over from before
    // the reset.
    for (uint32_t j = 0; j < sends_.size(); ++j)
        sends_[j].snap(j == send_ ? 32767 : 0);
}

template <class Policy> void BasicPCMPart<Policy>::setTranspose(int cents) noexcept {
    if (cents == transpose_)
        return;
    transpose_ = cents;
    // Without a sample the value is only stored; takeSampleInformation_ works out the step once a
    // sample is there.
    if (sample_)
        pitch_.moveTo(pitchStep_());
}

template <class Policy> void BasicPCMPart<Policy>::setTune(int cents) noexcept {
    if (cents == tune_)
        return;
    tune_ = cents;
    if (sample_)
        pitch_.moveTo(pitchStep_());
}

// A sounding note keeps the region it latched, but playLength_ is read live by process, so a
// change here can still move the point where that note starts to fade.
template <class Policy> void BasicPCMPart<Policy>::setStart(float value) noexcept {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == start_)
        return;
    start_ = value;
    computeRegion_();
}

template <class Policy> void BasicPCMPart<Policy>::setEnd(float value) noexcept {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == end_)
        return;
    end_ = value;
    computeRegion_();
}

template <class Policy> void BasicPCMPart<Policy>::setLength(float value) noexcept {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == length_)
        return;
    length_ = value;
    computeRegion_();
}

template <class Policy> int32_t BasicPCMPart<Policy>::levelGain_() const noexcept {
    // The twin's two Q15 gains are multiplied and shifted back: 16384 with 16384 gives 8192.
    if constexpr (Policy::kTwin)
        return (PadGainTables::level(level_) * PadGainTables::level(ambient_)) >> 15;
    return PadGainTables::level(level_);
}

template <class Policy> void BasicPCMPart<Policy>::setAmpLevel(int value) noexcept {
    value = std::clamp(value, 0, 127);
    if (value == level_)
        return;
    level_ = value;
    // A silent pad takes the new gain at once: there is nothing to glide, and its next
    // note (the first after a program change) starts at the level the program sets.
    if (silent_())
        levelRamp_.snap(levelGain_());
    else
        levelRamp_.moveTo(levelGain_());
}

template <class Policy> void BasicPCMPart<Policy>::setAmbientMixLevel(int value) noexcept {
    value = std::clamp(value, 0, 127);
    if (!Policy::kTwin || value == ambient_)
        return;
    ambient_ = value;
    if (silent_())
        levelRamp_.snap(levelGain_());
    else
        levelRamp_.moveTo(levelGain_());
}

template <class Policy> void BasicPCMPart<Policy>::setPanpot(int value) noexcept {
    value = std::clamp(value, 0, 127);
    if (value == pan_)
        return;
    pan_ = value;
    if (silent_())
        panRamp_.snap(PadGainTables::pan(value));
    else
        panRamp_.moveTo(PadGainTables::pan(value));
}

template <class Policy> void BasicPCMPart<Policy>::setEffectSendSwitch(int value) noexcept {
    if (Policy::kTwin && value < 0)
        value = 0;
    // Values above slots_ select the last pair. Outside the twin a negative value does too,
    // because it becomes a very large unsigned number before the minimum is taken.
    const uint32_t send = std::min(uint32_t(value), slots_);
    if (send == send_)
        return;
    send_ = send;
    for (uint32_t j = 0; j < sends_.size(); ++j) {
        if (silent_())
            sends_[j].snap(j == send_ ? 32767 : 0);
        else
            sends_[j].moveTo(j == send_ ? 32767 : 0);
    }
}

template <class Policy> void BasicPCMPart<Policy>::setNoteRepeatType(NoteRepeatType type) noexcept {
    // The type indexes kRepeatDivisors later, so it is limited before it is stored.
    repeatType_ = std::min<uint32_t>(type, kRepeatMax);
}

template <class Policy> void BasicPCMPart<Policy>::setSampleRate(float rate) noexcept {
    envelope_.setSampleRate(rate);
    if (rate == rate_)
        return;
    rate_ = rate;
    if (sample_)
        pitch_.snap(pitchStep_());
}

// held_ and lastVelocity_ are what process needs to repeat the note; retrigger itself leaves them
// alone so that a repeat does not count as a new key press.
template <class Policy> void BasicPCMPart<Policy>::triggerOn(int velocity) noexcept {
    if (velocity < 1 || velocity > 127 || mute_)
        return;
    held_ = true;
    lastVelocity_ = velocity;
    retrigger(velocity);
}

template <class Policy> void BasicPCMPart<Policy>::retrigger(int velocity) noexcept {
    if (velocity < 1 || velocity > 127 || mute_ || frames_ == 0 || regionBegin_ > regionEnd_ ||
        regionEnd_ >= frames_)
        return;
    if constexpr (Policy::kTwin) {
        // The twin keeps no tail: the last raw frame fades out into the new sound.
        heldLeft_ = playing_ ? lastLeft_ : 0;
        heldRight_ = playing_ ? lastRight_ : 0;
        declick_ = playing_ ? kDeclickOne : 0;
        declickPhase_ = 0;
    }
    // The old sound's gain and position must be taken before the lines below overwrite velocity
    // gain, position, stop ramp and envelope.
    tailActive_ = !Policy::kTwin && playing_;
    if (!Policy::kTwin && playing_) {
        const int64_t g = ((((int64_t(envelope_.getEG()) * stop_.current) >> 15) * velocityGain_) >> 15) *
                          levelRamp_.current;
        // g still carries 15 extra fraction bits, so anything under 32768 is a gain below 1 and
        // not worth a tail.
        if (g < 32768) {
            tailActive_ = false;
        } else {
            // The ramp is loaded by hand to start at the old gain and fall to 0: g = 40000 gives
            // current 1 and accumulator 32768.
            tail_.current = int32_t(g >> 15);
            tail_.accumulator = g & ~int64_t(0x7fff);
            tail_.target = 0;
            tail_.moving = true;
            tailPosition_ = position_;
        }
    }
    repeatCountdown_ = 0;
    // 240 / tempo is a whole note in seconds. Type 4 at 120 bpm and 44100 Hz gives 44100 * 240 /
    // (4 * 120) = 22050 frames. The tempo test also keeps the division from having a zero divisor.
    if (repeatSwitch_ && repeatType_ != 0 && tempo_ > 0)
        repeatCountdown_ = uint32_t(
            std::ceil(double(rate_) * 240.0 / (double(kRepeatDivisors[repeatType_]) * double(tempo_))));
    velocityGain_ = PadGainTables::velocity(velocity);
    playing_ = true;
    // The twin plays the region the setters and the sample left.
    if constexpr (!Policy::kTwin)
        computeRegion_();
    publishAddress_(-1.0f);
    // Gate mode, direction and region are latched, so later parameter changes do not redirect a
    // note that is already sounding.
    gate_ = triggerMode_ == 1;
    backward_ = direction_ == 1;
    latchedBegin_ = regionBegin_;
    latchedEnd_ = regionEnd_;
    // Backward play starts at the region's last frame; the low 12 bits hold the fraction, so frame
    // 100 becomes 409600.
    position_ = uint64_t(backward_ ? regionEnd_ : regionBegin_) << 12;
    // fresh_ stays set until the first frame is fetched; a note-off before that can stop at once,
    // as nothing has been heard.
    fresh_ = true;
    stopping_ = 0;
    // An earlier fade may have left the stop gain at 0, which would mute the new note.
    stop_.snap(32767);
    envelope_.triggerOn();
}

// Ends the sound and its tail without a fade and publishes -1 as the play position.
template <class Policy> void BasicPCMPart<Policy>::stopNow_() noexcept {
    playing_ = false;
    tailActive_ = false;
    publishAddress_(-1.0f);
}

template <class Policy> void BasicPCMPart<Policy>::startFade_() noexcept {
    // process may ask for the fade on many frames in a row; only the first request starts the
    // ramp.
    if (stopping_)
        return;
    stop_.moveTo(0);
    stopping_ = 1;
}

// Only a gated note enters its release here; in other trigger modes it plays on. Clearing held_
// also ends a running repeat, since process fades a playing note that is no longer held.
template <class Policy> void BasicPCMPart<Policy>::triggerOff() noexcept {
    if (playing_) {
        if (fresh_)
            stopNow_();
        else if (gate_)
            envelope_.triggerOff();
    }
    held_ = false;
}

// Unlike triggerOff this ignores the gate mode: a note that has already sounded always fades out.
template <class Policy> void BasicPCMPart<Policy>::forceTriggerOff() noexcept {
    if (playing_) {
        if (fresh_)
            stopNow_();
        else
            startFade_();
    }
    held_ = false;
}

// Returns the previous pointer and does not release it, so the caller decides what happens to it.
// Clearing informationTaken_ keeps process from fetching until the new sample's data pointer and
// length are taken.
template <class Policy> typename Policy::Sample* BasicPCMPart<Policy>::setSample(Sample* sample) noexcept {
    Sample* old = sample_;
    stopNow_();
    sample_ = nullptr;
    data_ = nullptr;
    informationTaken_ = false;
    reset();
    sample_ = sample;
    informationTaken_ = false;
    reset();
    computeRegion_();
    // A sample handed over loaded is playable by a note in the same frame.
    if (sample_ && sample_->loaded()) {
        takeSampleInformation_();
        // takeSampleInformation_ only moves the pitch ramp; without this jump a note started now
        // would glide in from the old step.
        pitch_.snap(pitch_.target);
    }
    return old;
}

template <class Policy> bool BasicPCMPart<Policy>::advanceRamps_() noexcept {
    bool moved = pitch_.advance(kRampFactor);
    // The advance call stands before || on purpose: the other way round, one moving ramp would
    // keep the following ones from advancing.
    moved = stop_.advance(kRampFactor) || moved;
    moved = levelRamp_.advance(kRampFactor) || moved;
    moved = panRamp_.advance(kRampFactor) || moved;
    moved = envelope_.interpolateCoef() || moved;
    for (Q15Ramp& send : sends_)
        moved = send.advance(kSendRampFactor) || moved;
    return moved;
}

template <class Policy> void BasicPCMPart<Policy>::takeSampleInformation_() noexcept {
    channels_ = sample_->channels();
    // A sample without a usable rate is treated as 44100 Hz; one without channels gets length 0
    // and cannot be triggered.
    sampleRate_ = sample_->rate() > 0 ? sample_->rate() : 44100.0f;
    frames_ = channels_ > 0 ? sample_->length() : 0;
    data_ = sample_->data().data();
    informationTaken_ = true;
    pitch_.moveTo(pitchStep_());
    computeRegion_();
    if (playing_ && frames_ > 0)
        publishAddress_(float(position_ >> 12) / float(frames_));
}

// Also catches backward play running past frame 0: the unsigned position wraps to a huge value,
// whose frame number is beyond frames_.
template <class Policy> bool BasicPCMPart<Policy>::frameInRegion_(uint64_t position) const noexcept {
    const uint64_t frame = position >> 12;
    return frame < frames_ && latchedBegin_ <= frame && frame <= latchedEnd_;
}

template <class Policy> bool BasicPCMPart<Policy>::nearRegionEdge_(uint64_t frame) const noexcept {
    // Frames of the sample left before the edge, against the fade's length in sample frames
    // at the current step (at most half the region, so a short hit keeps its strike).
    const uint64_t left = backward_ ? (frame >= latchedBegin_ ? frame - latchedBegin_ : 0)
                                    : (latchedEnd_ >= frame ? uint64_t(latchedEnd_) - frame : 0);
    const uint64_t step = uint64_t(std::max(pitch_.current, 0));
    // At step 8192 the fade spans twice kEdgeFadeFrames of the sample; a region of 10 frames
    // limits it to 5.
    const uint64_t fade = std::min<uint64_t>((uint64_t(kEdgeFadeFrames) * step) >> 12,
                                             (uint64_t(latchedEnd_) - latchedBegin_ + 1) / 2);
    return left <= fade;
}

// The position must have passed frameInRegion_ first, as only the following frame is
// bounds-checked here. A mono sample feeds both sides.
template <class Policy>
void BasicPCMPart<Policy>::fetch_(uint64_t position, int32_t& left, int32_t& right) const noexcept {
    const auto frame = uint32_t(position >> 12);
    const auto weight = int32_t(position & 4095);
    auto channel = [&](uint32_t c) {
        const int32_t a = data_[size_t(frame) * channels_ + c];
        const int32_t b = frame + 1 < frames_ ? data_[size_t(frame + 1) * channels_ + c] : 0;
        // Linear interpolation: 100 and 200 at weight 1024 give 125. Past the last frame the
        // neighbour counts as 0.
        return a + (b - a) * weight / 4096;
    };
    left = channel(0);
    right = channels_ >= 2 ? channel(1) : left;
}

// Adds to what the output buffers already hold, so several parts can share them; their content
// must be valid on entry.
template <class Policy> void BasicPCMPart<Policy>::process(Output** outputs, int frames) noexcept {
    if (sample_ && !informationTaken_ && sample_->loaded())
        takeSampleInformation_();
    // An idle part writes nothing but lets its ramps run on, and leaves the loop once none of them
    // moves.
    if (!playing_ && !repeatActive_()) {
        for (int i = 0; i < frames; ++i)
            if (!advanceRamps_())
                break;
        return;
    }
    const bool repeatOn = repeatSwitch_ && repeatType_ != 0;
    for (int i = 0; i < frames; ++i) {
        advanceRamps_();
        if (repeatOn) {
            if (held_) {
                if (repeatDue_)
                    retrigger(lastVelocity_);
            } else if (playing_) {
                if (fresh_)
                    stopNow_();
                else
                    startFade_();
            }
        }
        bool fetched = false;
        int32_t left = 0, right = 0;
        if (playing_ && informationTaken_ && frames_ > 0 && frameInRegion_(position_)) {
            fetch_(position_, left, right);
            if constexpr (Policy::kTwin) {
                // The raw frame is stored before the declick is added, so a further retrigger does
                // not carry the earlier remainder along.
                lastLeft_ = left;
                lastRight_ = right;
                if (declick_ != 0) {
                    left += int32_t((int64_t(heldLeft_) * declick_) >> 23);
                    right += int32_t((int64_t(heldRight_) * declick_) >> 23);
                    // The remainder shrinks by kDeclickFactor on every third frame only, and the
                    // held frame is scaled with 23 fraction bits.
                    if (++declickPhase_ == 3) {
                        declickPhase_ = 0;
                        declick_ = int32_t((int64_t(declick_) * kDeclickFactor) >> 23);
                    }
                }
            }
            // A negative step would become a huge unsigned one, so it counts as 0.
            const uint64_t step = uint64_t(std::max(pitch_.current, 0));
            position_ = backward_ ? position_ - step : position_ + step;
            fetched = true;
        } else if (playing_) {
            stopNow_();
        }
        if (fetched) {
            if (i % 128 == 0)
                publishAddress_(float(position_ >> 12) / float(frames_));
            fresh_ = false;
            envelope_.process();
            if (!stopping_) {
                const uint64_t frame = position_ >> 12;
                // The position has already moved on, so this tests the next frame: begin 1000 with
                // play length 500 starts the fade at 1500. Both forms add rather than subtract,
                // which avoids unsigned wrap-around.
                if (backward_ ? uint64_t(latchedEnd_) >= frame + playLength_
                              : frame >= uint64_t(latchedBegin_) + playLength_)
                    startFade_();
                else if (nearRegionEdge_(frame))
                    startFade_();
            }
            // Mixing comes before the end test, so the frame on which the fade or envelope
            // finishes is still added.
            mix_(outputs, i, left, right);
            if ((stopping_ && stop_.current == 0) || envelope_.isFinished())
                stopNow_();
        }
        if (repeatActive_()) {
            if (repeatCountdown_ != 0) {
                --repeatCountdown_;
                // Set at the end of one frame and acted on at the start of the next. retrigger
                // reloads the countdown there, and that same frame already counts, so a countdown
                // of 22050 repeats exactly every 22050 frames.
                repeatDue_ = repeatCountdown_ == 0;
            } else {
                repeatDue_ = false;
            }
        } else {
            repeatCountdown_ = 0;
            repeatDue_ = false;
        }
    }
}

template <class Policy>
void BasicPCMPart<Policy>::mix_(Output** outputs, int i, int32_t left, int32_t right) noexcept {
    if constexpr (Policy::kTwin) {
        // Float mixing: the raw frame times the four Q15 gains, panned, each side and each
        // bus sum limited to +-1.
        const float gain = float(velocityGain_) * float(stop_.current) * float(levelRamp_.current) *
                           float(envelope_.getEG()) / (32767.0f * 32767.0f * 32767.0f * 32767.0f);
        const float pan = float(panRamp_.current) / 32767.0f;
        const float l = std::clamp(float(left) / 32767.0f * gain * (1.0f - pan), -1.0f, 1.0f);
        const float r = std::clamp(float(right) / 32767.0f * gain * pan, -1.0f, 1.0f);
        for (uint32_t j = 0; j < sends_.size(); ++j) {
            const int32_t sendGain = sends_[j].current;
            if (sendGain == 0)
                continue;
            const float s = float(sendGain) / 32767.0f;
            float& outL = outputs[2 * j][i];
            float& outR = outputs[2 * j + 1][i];
            outL = std::clamp(outL + l * s, -1.0f, 1.0f);
            outR = std::clamp(outR + r * s, -1.0f, 1.0f);
        }
    } else {
        // Same factors in the same order and with the same shifts as in retrigger, so a tail takes
        // over at exactly the gain the note had.
        const int64_t gain = ((((int64_t(envelope_.getEG()) * stop_.current) >> 15) * velocityGain_) >> 15) *
                                 levelRamp_.current >>
                             15;
        left = int32_t((left * gain) >> 15);
        right = int32_t((right * gain) >> 15);
        if (tailActive_) {
            // The tail is held to the region and direction latched by the newest note and ends as
            // soon as it leaves that region.
            if (frameInRegion_(tailPosition_)) {
                int32_t tl = 0, tr = 0;
                fetch_(tailPosition_, tl, tr);
                const uint64_t step = uint64_t(std::max(pitch_.current, 0));
                tailPosition_ = backward_ ? tailPosition_ - step : tailPosition_ + step;
                tail_.advance(kRampFactor);
                left += int32_t((int64_t(tl) * tail_.current) >> 15);
                right += int32_t((int64_t(tr) * tail_.current) >> 15);
                if (tail_.current == 0)
                    tailActive_ = false;
            } else {
                tailActive_ = false;
            }
        }
        const int32_t panGain = panRamp_.current;
        // The two sides share 32767: a value of 1000 at pan gain 16384 gives 499 left and 500
        // right. The clamp also keeps the send products below within 32 bits.
        left = std::clamp(int32_t((int64_t(left) * (32767 - panGain)) >> 15), -32767, 32767);
        right = std::clamp(int32_t((int64_t(right) * panGain) >> 15), -32767, 32767);
        for (uint32_t j = 0; j < sends_.size(); ++j) {
            const int32_t sendGain = sends_[j].current;
            if (sendGain == 0)
                continue;
            // Each send owns two neighbouring buffers: send 2 writes to outputs 4 and 5.
            int16_t* l = outputs[2 * j];
            int16_t* r = outputs[2 * j + 1];
            l[i] = saturate(l[i] + ((left * sendGain) >> 15));
            r[i] = saturate(r[i] + ((right * sendGain) >> 15));
        }
    }
}

// The member bodies live in this source file, so other units can link only the policies
// instantiated here; a new policy needs its own line.
template class BasicPCMPart<CorvoPartPolicy>;
template class BasicPCMPart<XandelPartPolicy>;

} // namespace velmar::sorvik::plugin::corvo
