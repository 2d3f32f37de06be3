// One pad of the sample player: plays its sample forward or backward between a start and
// an end, optionally loops from a loop start to the end with a crossfade between two read
// heads, snaps the loop points to zero crossings, shapes the sound with its envelope and
// sends it through its own time-stretcher. The engine writes the settings; everything
// here runs on the render thread and allocates nothing.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "TolvarAUv3/timestretch/VerrickPro.h"
#include "samples/TolvarSample.h"

namespace velmar::tarnvex {

class TolvarPart {
public:
    enum class EgMode { Gate = 0, Oneshot = 1 };
    static constexpr int kChunk = 1024;

    struct Envelope {
        enum State : int { Idle, Attack, Sustain, Release, FadeToIdle, FadeToAttack };

        State state = Idle;
        double phase = 1.0;
        double startLevel = 0.0;
        double level = 0.0;
        std::array<double, 6> rate{};
        std::array<double, 6> target{0.0, 1.0, 1.0, 0.0, 0.0, 0.0};

        void setSampleRate(float sampleRate) noexcept;
        void trigger() noexcept;
        void release() noexcept;
        void fadeOut() noexcept;
        // A sustain held at full level: each step leaves the frame as it is.
        bool held() const noexcept {
            return state == Sustain && phase == 1.0 && startLevel == 1.0 && rate[Sustain] == 0.0 &&
                   target[Sustain] == 1.0;
        }
        // Scales the frame by the next level.
        void process(float* frame) noexcept {
            if (held()) {
                level = 1.0;
                return;
            }
            step(frame);
        }
        void step(float* frame) noexcept;
    };

    // Frame numbers of the played span.
    struct Points {
        int64_t start = 0, loopStart = 0, end = 0, fadeStart = 0, fadeEnd = 0;
        bool operator==(const Points&) const = default;
    };

    // What a pad plays its sample with: its stretcher (most of a pad's memory). Made on any
    // thread but the render thread.
    struct Work {
        std::unique_ptr<verrickProTSM::VerrickPro> stretcher;
    };
    // A spare stretcher and its frame log, which a pad that sounds readies its next strike
    // with (an idle pad readies its own stretcher). Made on any thread but the render thread;
    // the engine lends spares to the pads that sound and takes them back from those that
    // fall silent.
    struct Spare {
        std::unique_ptr<verrickProTSM::VerrickPro> stretcher;
        std::unique_ptr<verrickProTSM::VerrickPro::FrameLog> frames;
    };

    // Without `stretchers` the pad holds none until it takes them (adoptWork, adoptSpare); it
    // cannot play before. With them it holds a spare of its own too.
    TolvarPart(float sampleRate, float maximumSeconds, bool stretchers = true);
    TolvarPart(const TolvarPart&) = delete;
    TolvarPart& operator=(const TolvarPart&) = delete;

    // Takes a loaded sample (or none) and returns the one held before; the voice stops.
    TolvarSample* setSample(TolvarSample* sample) noexcept;
    TolvarSample* sample() const noexcept { return sample_; }
    // Into `work`, stretchers at the rate this pad's were built for, sharing `workspace` with
    // every stretcher of the render thread.
    void makeWork(Work& work, const std::shared_ptr<verrickProTSM::StretchWorkspace>& workspace) const;
    // Render thread: takes the stretchers out of `work` (moves, no allocation) unless it holds
    // some already.
    void adoptWork(Work& work) noexcept;
    bool hasWork() const noexcept { return stretcher_ != nullptr; }
    // Into `spare`, a spare stretcher as makeWork's.
    void makeSpare(Spare& spare, const std::shared_ptr<verrickProTSM::StretchWorkspace>& workspace) const;
    // Render thread: whether the pad sounds without a spare (a strike now would start its
    // stretcher in its block).
    bool wantsSpare() const noexcept {
        return stretcher_ && !strike_.stretcher && playing() && !startPending_ && !strike_.inPlace;
    }
    // Render thread: takes `spare` (moves, no allocation) unless it holds one already.
    void adoptSpare(Spare& spare) noexcept;
    // Render thread: a silent pad gives its spare back into `spare` (moves); false when it
    // sounds or holds none.
    bool releaseSpare(Spare& spare) noexcept;
    bool hasSpare() const noexcept { return strike_.stretcher != nullptr; }
    void setSampleRate(float sampleRate) noexcept;

    void triggerOn(int voice, int velocity) noexcept;
    void noteOff() noexcept;
    // Fades out in 0.5 ms.
    void allSoundOff() noexcept;
    // Stops at once and empties the stretcher.
    void stop() noexcept;
    // Adds nothing unless the voice plays: writes one stereo frame.
    void process(int voice, float* frame) noexcept;
    // What `frames` calls of process would write, into left and right (zeros where the
    // voice does not play).
    void render(float* left, float* right, uint32_t frames) noexcept;
    // While the voice does not play: what `frames` calls of process would do.
    void skipIdle(uint32_t frames) noexcept;
    // The steps prepareStrike counts for a whole stretcher frame (a factor other than 1).
    static constexpr uint32_t kFrameSteps = 6;
    // Ahead of a strike with these settings (those of setRegion and setModes): readies a
    // stretcher as the strike would start its own, one analysis frame a call, so the strike
    // takes it over instead of running those frames in its block: a silent pad its own, one
    // that sounds its spare (none without one). The output is the same either way. Returns the steps of work
    // it did (an analysis step 1, a whole frame kFrameSteps, which it runs only within `budget`); 0 when it
    // did nothing.
    uint32_t prepareStrike(float start, float length, float loopStart, float fade, bool loop, bool backward,
                           bool snap, uint32_t budget = kFrameSteps) noexcept;
    // Away from factor 1 a stretcher frame runs whole, and pads struck together would run
    // theirs in the same block: the engine has each pad run its next frame ahead of need, at
    // moments it spreads over the blocks (feedAhead), while its output holds fewer than
    // kFeedAhead samples. A strike carries on from only the frames the output had reached,
    // as without feeding ahead.
    static constexpr uint32_t kFeedAhead = 2048;
    // Input samples before a read-to-the-end sample's stopping point where feeding ahead
    // ends: more than the frames the output can hold ahead read (a hop of at most 1024 each).
    static constexpr uint32_t kFeedMargin = 9 * 1024;
    // Whether the voice runs a stretcher frame within the next `frames` unless fed ahead.
    bool frameDue(uint32_t frames) const noexcept {
        return playing() && (startPending_ || stretcher_->Available() < frames);
    }
    // Whether the voice plays away from factor 1, where its frames can run ahead of need.
    bool runsAhead() const noexcept {
        return playing() && !startPending_ && stretcher_->StretchFactor() != 1.0;
    }
    // The samples of output ready.
    uint32_t outputReady() const noexcept { return stretcher_->Available(); }
    // Runs the voice's next stretcher frame now, ahead of need; false when it may not (at
    // factor 1, with no output left, kFeedAhead or more ready, too close to the end of a
    // sample read to its end, or with as many frames ahead as are kept).
    bool feedAhead() noexcept;
    // Stretcher frames this pad has run whole (its voice's and its spare's, away from factor
    // 1): a count for tests.
    uint64_t wholeFramesRun() const noexcept { return wholeFrames_; }
    // One step of the analysis the stretcher left waiting; false when none waits.
    bool advanceAnalysis() noexcept {
        if (!stretcher_ || !stretcher_->AnalysisPending())
            return false;
        stretcher_->AdvanceAnalysis();
        return true;
    }

    // Settings, from the engine.
    void setStretch(double ratio, double pitch) noexcept {
        stretchRatio_ = ratio;
        pitchFactor_ = pitch;
    }
    void setLevel(double gain) noexcept { levelGain_ = gain; }
    void setPanGains(double left, double right) noexcept {
        leftGain_ = left;
        rightGain_ = right;
    }
    void setAttackRate(double rate) noexcept { envelope_.rate[Envelope::Attack] = rate; }
    void setReleaseRate(double rate) noexcept { envelope_.rate[Envelope::Release] = rate; }
    void setRegion(float start, float length, float loopStart, float fade) noexcept {
        start_ = start;
        length_ = length;
        loopStartSetting_ = loopStart;
        fade_ = fade;
    }
    void setModes(EgMode mode, bool loop, bool backward, bool snap) noexcept {
        mode_ = mode;
        loopOn_ = loop;
        backward_ = backward;
        snapOn_ = snap;
    }

    // Whether a stretcher is ready for the next strike.
    bool strikePrepared() const noexcept { return strike_.ready; }
    bool gate() const noexcept { return gate_; }
    bool playing() const noexcept { return voice_.playing && envelope_.state != Envelope::Idle; }
    const Envelope& envelope() const noexcept { return envelope_; }
    const Points& points() const noexcept { return voice_.points; }
    double stretchRatio() const noexcept { return stretchRatio_; }
    double pitchFactor() const noexcept { return pitchFactor_; }
    double levelGain() const noexcept { return levelGain_; }
    double leftGain() const noexcept { return leftGain_; }
    double rightGain() const noexcept { return rightGain_; }
    // The read head 0..1 (mirrored when backward), -1 when silent. Any thread.
    float maximumSeconds() const noexcept { return maximumSeconds_; }
    float playPosition() const noexcept { return position_.load(std::memory_order_relaxed); }

    // Frame points of a sample of `frames` frames for the settings; snapped to `crossings`
    // when given (ascending, from frame 0 to the last frame).
    static Points framePoints(int64_t frames, float start, float length, float loopStart, float fade,
                              const std::vector<int64_t>* crossings) noexcept;

    // Gain of the last `window` before `end` (positions as fractions): 1 down to 0.
    static double endFadeGain(double position, double end, double window) noexcept;
    // Equal-power gains of heads A and B while A crosses from `fadeEnd` to `end`.
    static std::array<double, 2> crossfadeGains(double position, double end, double fadeEnd) noexcept;

    // What a pad's read heads give over `count` frames of the interleaved 16-bit `data`
    // (`frames` frames of `channels`) within `points`, from heads A and B at `a` and `b`
    // (fractions of the sample, moved on): several frames at a time where the machine can, or
    // frame by frame throughout with `oneByOne`. Returns whether the read plays on. For tests.
    static bool readForTest(const int16_t* data, int64_t frames, uint32_t channels, const Points& points,
                            bool backward, bool loop, double tail, double endFade, double& a, double& b,
                            int count, bool oneByOne, float* left, float* right) noexcept;

private:
    struct Head {
        double position = 0.0;
    };
    // What reads the sample into a stretcher: the span, the direction and the heads.
    struct Reader {
        Points points;
        bool playing = false, backward = false, loop = false;
        Head a, b;
    };
    // What a strike's stretcher start depends on.
    struct StrikeKey {
        const TolvarSample* sample = nullptr;
        Points points;
        bool backward = false, loop = false;
        double ratio = 1.0, pitch = 1.0;
        bool operator==(const StrikeKey&) const = default;
    };
    // A stretcher started ahead for the strike of `key`; `ready` once it has output. The
    // spare (while the pad sounds): away from factor 1 it starts from the carry the pad's own
    // stretcher left then, and the strike takes it only while that carry still leads to the
    // same frames. A carry that has moved on only in the synthesis hop's fraction (as it does
    // with every frame of a note still playing) leads to the same frames added at other hops:
    // the strike then adds the frames kept in `frames` again from its own carry.
    // The pad's own stretcher (`inPlace`, while the pad is silent): it starts from `carry`,
    // the one a strike would see, and `own` keeps the carry it held before, which it takes
    // back when the start is dropped.
    struct Strike {
        std::unique_ptr<verrickProTSM::VerrickPro> stretcher;
        std::unique_ptr<verrickProTSM::VerrickPro::FrameLog> frames;
        Reader reader;
        StrikeKey key;
        verrickProTSM::StretchCarry carry, own;
        bool started = false, ready = false, inPlace = false;
    };

    void prepare_() noexcept;
    // Forgets the strike started ahead; the pad's own stretcher, when it was the one started,
    // takes back the carry it held.
    void dropStrike_() noexcept;
    // Starts `stretcher` for the strike of `key` from `carry` (prepareStrike's first step).
    void startStrike_(verrickProTSM::VerrickPro& stretcher, const StrikeKey& key,
                      const verrickProTSM::StretchCarry* carry) noexcept;
    // The span a strike plays with the current settings; false when it cannot play.
    bool strikePoints_(bool snap, Points& points) const noexcept;
    // Resets the stretcher and primes it with zeros for a note at `ratio` and `pitch` of a
    // sample with `channels` channels.
    static void startStretcher_(verrickProTSM::VerrickPro& stretcher, double ratio, double pitch,
                                uint32_t channels) noexcept;
    // Feeds `stretcher` one analysis hop from `reader`.
    void feed_(verrickProTSM::VerrickPro& stretcher, Reader& reader) noexcept;
    void startVoice_() noexcept;
    // The played span's points as fractions of the sample, and the step of one frame: the
    // same for every frame of a chunk.
    struct Span {
        double step = 0, end = 0, loopStart = 0, fadeStart = 0, fadeEnd = 0, tail = 0, endFade = 0;
    };
    // The loaded sample's frames as the read heads take them.
    struct SampleView {
        const int16_t* data;
        int64_t frames;
        uint32_t channels;
        // Both channels of a frame of the sample (a mono sample's one twice), silence outside it.
        template <bool Stereo> void frameAt(int64_t frame, float* out) const noexcept;
        template <bool Stereo, bool Backward>
        void readHead(double position, int64_t lo, int64_t hi, float* out) const noexcept;
    };
    void readChunk_(Reader& reader, int frames) noexcept;
    // `frames` frames from the heads into left and right, four at a time where the machine can
    // unless `four` is false.
    static void readSpan_(const SampleView& view, Reader& reader, double tail, double endFade, float* left,
                          float* right, int frames, bool four) noexcept;
    // readSpan_ for the sample's channels and the reader's direction and loop.
    template <bool Stereo, bool Backward, bool Loop>
    static void readFrames_(const SampleView& view, Reader& reader, const Span& span, float* left,
                            float* right, int frames, bool four) noexcept;
    void publishPosition_() noexcept;
    bool feedsAheadFreely_() const noexcept;
    // Into dueCarry_: the carry the stretcher would hold had it run only the frames its
    // output has needed.
    void takeDueCarry_() noexcept;
    // Drops the frames fed ahead whose output begins before sample `reached`: they have run
    // as they would have.
    void dropReachedAhead_(uint64_t reached) noexcept {
        while (aheadCount_ > 0 && ahead_[size_t(aheadFirst_)].start < reached) {
            aheadFirst_ = (aheadFirst_ + 1) % kAheadFrames;
            --aheadCount_;
        }
    }
    // The stretcher starts again: no frame is fed ahead.
    void forgetAhead_() noexcept {
        aheadCount_ = 0;
        consumed_ = 0;
    }

    float sampleRate_;
    float maximumSeconds_;
    // The rate the stretchers are built for: that of the construction.
    float stretcherRate_;
    double pitchFactor_ = 1.0, stretchRatio_ = 1.0;
    double levelGain_ = 1.0, leftGain_ = 1.0, rightGain_ = 1.0;
    EgMode mode_ = EgMode::Gate;
    bool loopOn_ = false, backward_ = false, snapOn_ = false;
    float start_ = 0, length_ = 1, loopStartSetting_ = 0, fade_ = 0;

    TolvarSample* sample_ = nullptr;
    bool prepared_ = false;
    int64_t frames_ = 0;
    uint32_t channels_ = 1;
    double endFadeWindow_ = 0, tail_ = 0;

    Reader voice_;
    // Set by a strike: the stretcher starts at the next frame, from the spare when it fits.
    bool startPending_ = false;
    double strikeRatio_ = 1.0, strikePitch_ = 1.0;
    Strike strike_;

    std::array<float, kChunk> chunkLeft_{}, chunkRight_{};
    double smoothedLevel_ = 0, smoothedLeft_ = 0, smoothedRight_ = 0;
    std::unique_ptr<verrickProTSM::VerrickPro> stretcher_;
    // A frame fed ahead whose output the voice has not reached: where its output starts and
    // the carry before it. Output positions count from the stretcher's start.
    // Only the first aheadCount_ from aheadFirst_ are read, each written when it is fed: left
    // unwritten until then, they stay out of memory on a pad that never runs ahead.
    struct AheadFrame {
        uint64_t start;
        verrickProTSM::StretchCarry carry{verrickProTSM::StretchCarry::ForOverwrite{}};
    };
    static constexpr int kAheadFrames = 8;
    std::array<AheadFrame, kAheadFrames> ahead_;
    int aheadFirst_ = 0, aheadCount_ = 0;
    uint64_t consumed_ = 0;
    verrickProTSM::StretchCarry dueCarry_;
    uint64_t wholeFrames_ = 0;
    bool gate_ = false;
    Envelope envelope_;
    std::atomic<float> position_{-1.0f};
};

} // namespace velmar::tarnvex
