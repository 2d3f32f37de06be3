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
        void process(float* frame) noexcept;
    };

    // Frame numbers of the played span.
    struct Points {
        int64_t start = 0, loopStart = 0, end = 0, fadeStart = 0, fadeEnd = 0;
    };

    TolvarPart(float sampleRate, float maximumSeconds);
    TolvarPart(const TolvarPart&) = delete;
    TolvarPart& operator=(const TolvarPart&) = delete;

    // Takes a loaded sample (or none) and returns the one held before; the voice stops.
    TolvarSample* setSample(TolvarSample* sample) noexcept;
    TolvarSample* sample() const noexcept { return sample_; }
    void setSampleRate(float sampleRate) noexcept;

    void triggerOn(int voice, int velocity) noexcept;
    void noteOff() noexcept;
    // Fades out in 0.5 ms.
    void allSoundOff() noexcept;
    // Stops at once and empties the stretcher.
    void stop() noexcept;
    // Adds nothing unless the voice plays: writes one stereo frame.
    void process(int voice, float* frame) noexcept;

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

    bool gate() const noexcept { return gate_; }
    bool playing() const noexcept { return playing_ && envelope_.state != Envelope::Idle; }
    const Envelope& envelope() const noexcept { return envelope_; }
    const Points& points() const noexcept { return points_; }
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

private:
    struct Head {
        double position = 0.0;
    };

    void prepare_() noexcept;
    void readChunk_(int frames) noexcept;
    void readFrame_(float* frame) noexcept;
    float sampleAt_(int64_t frame, int channel) const noexcept;
    void readHead_(double position, int64_t lo, int64_t hi, float* out) const noexcept;
    void publishPosition_() noexcept;

    float sampleRate_;
    float maximumSeconds_;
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

    Points points_;
    bool playing_ = false, voiceBackward_ = false, voiceLoop_ = false;
    Head a_, b_;

    std::array<float, kChunk> chunkLeft_{}, chunkRight_{};
    double smoothedLevel_ = 0, smoothedLeft_ = 0, smoothedRight_ = 0;
    std::unique_ptr<verrickProTSM::VerrickPro> stretcher_;
    bool gate_ = false;
    Envelope envelope_;
    std::atomic<float> position_{-1.0f};
};

} // namespace velmar::tarnvex
