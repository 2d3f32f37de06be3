// One pad of the pad engine: plays a region of its sample forward or backward at a pitch
// from the sample's rate, transpose and tune, shaped by its envelope, velocity, level and
// pan, into the bus pair of its send. One-shot or gate triggering, mute, a played length,
// note repeat locked to the tempo, a short fade when stopped by force and a tail when
// retriggered while sounding. 16-bit fixed point throughout.
//
// The part never loads: the engine hands it samples that have finished loading
// (setSample), so nothing here reads a file or locks.
//
// The pad engine's part and the drum machine's twin are one template: the policy gives
// the sample class, the output sample type and the twin's differences (an ambient mix
// level on top of the level, a declick instead of the retrigger tail, float mixing).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "padengine/AmpEG.h"
#include "padengine/Q15Ramp.h"
#include "samples/CorvoPCMSample.h"
#include "samples/XandelPCMSample.h"

namespace velmar::sorvik::plugin::corvo {

// The pad engine's part: 16-bit buses, a retrigger tail, regions measured backward from
// the end when the backward-range flag is set.
struct CorvoPartPolicy {
    using Sample = CorvoPCMSample;
    using Output = int16_t;
    static constexpr bool kTwin = false;
};

// The drum machine's part: float buses limited to +-1, an ambient mix level, a declick
// on retrigger and regions always measured from the start.
struct XandelPartPolicy {
    using Sample = xandel::XandelPCMSample;
    using Output = float;
    static constexpr bool kTwin = true;
};

template <class Policy> class BasicPCMPart {
public:
    using Sample = typename Policy::Sample;
    using Output = typename Policy::Output;
    enum NoteRepeatType : uint32_t { kRepeatOff = 0, kRepeatMax = 12 };
    // The declick's fade: a 23-bit fraction falling by 15/16 every third frame.
    static constexpr int32_t kDeclickOne = 8388607;
    static constexpr int64_t kDeclickFactor = 7864319;
    static constexpr int32_t kRampFactor = 256;
    static constexpr int32_t kSendRampFactor = 32511;
    // A sample still sounding when it reaches its region's edge starts its stop fade this
    // many output frames before it (about -35 dB left at the edge), so it ends without a step.
    static constexpr int32_t kEdgeFadeFrames = 512;

    BasicPCMPart(float sampleRate, float maximumSeconds, unsigned outputSlots, bool backwardRange = false);

    void reset() noexcept;
    void setTriggerMode(int value) noexcept { triggerMode_ = value > 0 ? 1 : 0; }
    void setMute(int value) noexcept { mute_ = value > 0 ? 1 : 0; }
    void setDirection(int value) noexcept { direction_ = value > 0 ? 1 : 0; }
    void setTranspose(int cents) noexcept;
    void setTune(int cents) noexcept;
    void setStart(float value) noexcept;
    void setEnd(float value) noexcept;
    void setLength(float value) noexcept;
    void setAttackTime(int value) noexcept { envelope_.setAttackTime(value); }
    void setHoldTime(int value) noexcept { envelope_.setHoldTime(value); }
    void setDecayTime(int value) noexcept { envelope_.setDecayTime(value); }
    void setSustainLevel(int value) noexcept { envelope_.setSustainLevel(value); }
    void setReleaseTime(int value) noexcept { envelope_.setReleaseTime(value); }
    void setAmpLevel(int value) noexcept;
    void setPanpot(int value) noexcept;
    void setEffectSendSwitch(int value) noexcept;
    void setNoteRepeatType(NoteRepeatType type) noexcept;
    void setNoteRepeatSwitch(bool on) noexcept { repeatSwitch_ = on; }
    // Type and switch at once: any type but 0 repeats.
    void setNoteRepeat(NoteRepeatType type) noexcept {
        setNoteRepeatType(type);
        setNoteRepeatSwitch(type != kRepeatOff);
    }
    // Multiplies the level (0..127, 127 at construction); the drum machine's twin only.
    void setAmbientMixLevel(int value) noexcept;
    void setTempo(float bpm) noexcept { tempo_ = bpm; }
    void setSampleRate(float rate) noexcept;

    void triggerOn(int velocity) noexcept;
    void retrigger(int velocity) noexcept;
    void triggerOff() noexcept;
    void forceTriggerOff() noexcept;

    // Adds `frames` frames into the output pairs (2 x (slots + 1) channel pointers).
    void process(Output** outputs, int frames) noexcept;

    // A fraction of the whole sample, or -1 while silent; any thread.
    float getPlaybackAddress() const noexcept { return address_.load(std::memory_order_acquire); }

    // Switches to a sample (loaded, or null for none) and returns the previous one; the
    // caller keeps both alive until it hands the old one back to the sample centre.
    Sample* setSample(Sample* sample) noexcept;
    Sample* sample() const noexcept { return sample_; }

    bool isPlaying() const noexcept { return playing_; }
    uint32_t regionBegin() const noexcept { return regionBegin_; }
    uint32_t regionEnd() const noexcept { return regionEnd_; }
    uint32_t playLength() const noexcept { return playLength_; }
    int32_t pitchStep() const noexcept { return pitch_.current; }
    int32_t pitchTarget() const noexcept { return pitch_.target; }
    uint32_t framePosition() const noexcept { return uint32_t(position_ >> 12); }
    bool stopping() const noexcept { return stopping_ != 0; }
    const AmpEG& envelope() const noexcept { return envelope_; }
    bool declicking() const noexcept { return declick_ != 0; }

private:
    void computeRegion_() noexcept;
    int32_t levelGain_() const noexcept;
    void mix_(Output** outputs, int i, int32_t left, int32_t right) noexcept;
    int32_t pitchStep_() const noexcept;
    bool advanceRamps_() noexcept;
    void takeSampleInformation_() noexcept;
    bool frameInRegion_(uint64_t position) const noexcept;
    bool nearRegionEdge_(uint64_t frame) const noexcept;
    void fetch_(uint64_t position, int32_t& left, int32_t& right) const noexcept;
    void stopNow_() noexcept;
    void startFade_() noexcept;
    bool repeatActive_() const noexcept { return held_ && repeatSwitch_ && repeatType_ != 0; }
    bool silent_() const noexcept { return !playing_ && !tailActive_; }
    void publishAddress_(float value) noexcept { address_.store(value, std::memory_order_release); }

    uint32_t slots_ = 0;
    float maximumSeconds_ = 10;
    float rate_ = 44100;
    float tempo_ = 120;
    bool playing_ = false;
    bool tailActive_ = false;
    bool gate_ = false;
    bool backward_ = false;
    uint64_t position_ = 0;
    uint64_t tailPosition_ = 0;
    bool fresh_ = true;
    uint32_t latchedBegin_ = 0, latchedEnd_ = 0;
    float start_ = 0, end_ = 1, length_ = 1;
    uint32_t playLength_ = 0;
    uint32_t regionBegin_ = 0, regionEnd_ = 0;
    int32_t stopping_ = 0;
    uint32_t triggerMode_ = 0;
    uint32_t mute_ = 0;
    int32_t transpose_ = 0, tune_ = 0;
    uint32_t direction_ = 0;
    int32_t level_ = 101;
    int32_t pan_ = 64;
    uint32_t send_ = 0;
    uint32_t repeatType_ = 0;
    bool repeatSwitch_ = false;
    Q15Ramp pitch_, stop_, levelRamp_, tail_, panRamp_;
    std::vector<Q15Ramp> sends_;
    int32_t velocityGain_ = 0;
    Sample* sample_ = nullptr;
    bool informationTaken_ = false;
    AmpEG envelope_;
    std::atomic<float> address_{-1.0f};
    bool held_ = false;
    uint32_t repeatCountdown_ = 0;
    int32_t lastVelocity_ = 0;
    bool repeatDue_ = false;
    float sampleRate_ = 44100;
    uint32_t channels_ = 0, frames_ = 0;
    const int16_t* data_ = nullptr;
    bool backwardRange_ = false;
    int32_t ambient_ = 127;
    // The last raw frame and the declick fade that carries it into a retriggered sound.
    int32_t lastLeft_ = 0, lastRight_ = 0;
    int32_t heldLeft_ = 0, heldRight_ = 0;
    int32_t declick_ = 0;
    uint32_t declickPhase_ = 0;
};

extern template class BasicPCMPart<CorvoPartPolicy>;
extern template class BasicPCMPart<XandelPartPolicy>;

using PCMPart = BasicPCMPart<CorvoPartPolicy>;

} // namespace velmar::sorvik::plugin::corvo
