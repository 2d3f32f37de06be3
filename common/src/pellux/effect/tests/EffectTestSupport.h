// Helpers of the keyboard effect tests: stereo buffers, tones, sequence-start messages and a
// probe effect that records what a slot calls on it.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "pellux/effect/BastelEffect.h"
#include "plugin/MidiMessage.h"

namespace effect_test {

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t frames, float l = 0.0f, float r = 0.0f) : left(frames, l), right(frames, r) {}
    float* ptrs[2] = {};
    // The pointers are taken anew on each call, because a copy of the struct would carry pointers
    // into the vectors it was copied from. They hold until a vector is reassigned or resized.
    float** io() {
        ptrs[0] = left.data();
        ptrs[1] = right.data();
        return ptrs;
    }
    size_t size() const { return left.size(); }
};

// The right channel leads by 0.7 rad, so the two sides differ. The offset continues an earlier
// tone: after 1000 frames, an offset of 1000 joins on without a jump.
inline Stereo Sine(size_t frames, double hz, float amplitude = 0.5f, size_t offset = 0) {
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i + offset) / 44100.0;
        s.left[i] = amplitude * float(std::sin(2.0 * M_PI * hz * t));
        s.right[i] = amplitude * float(std::sin(2.0 * M_PI * hz * t + 0.7));
    }
    return s;
}

// The frame counts from the start of the following Process call, whatever has been processed
// before.
inline velmar::pelk::MidiMessage SequenceStart(uint64_t frame) { return velmar::pelk::MidiMessage(0xF4, 0x03, 0, frame); }

// Covers the frames from `from` up to but not including `to`. The default end is cut to the
// vector's length, and an empty range gives 0 instead of a division by zero.
inline double Rms(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, v.size());
    double s = 0.0;
    for (size_t i = from; i < to; ++i) s += double(v[i]) * v[i];
    return to > from ? std::sqrt(s / double(to - from)) : 0.0;
}

// Records the calls a slot makes, and scales its input by `gain`.
class ProbeEffect : public velmar::pellux::effect::BastelEffect {
public:
    // The log is borrowed and has to outlive the probe; several probes may share one to show the
    // order of their calls.
    explicit ProbeEffect(std::vector<std::string>* log, float gain = 1.0f) : log_(log), gain_(gain) {}
    void Process(float** stereo, unsigned frames) noexcept override {
        for (unsigned i = 0; i < frames; ++i) {
            scanEvents(i);
            stereo[0][i] *= gain_;
            stereo[1][i] *= gain_;
        }
        processed += frames;
    }
    int SetParameter(int id, int value) noexcept override {
        log_->push_back("set " + std::to_string(id) + "=" + std::to_string(value));
        return value;
    }
    void SetTempo(int t) noexcept override { log_->push_back("tempo " + std::to_string(t)); }
    void Reset() noexcept override { log_->push_back("reset"); }
    void SetImmediate(bool on) noexcept override { log_->push_back(on ? "immediate on" : "immediate off"); }
    void Notify(int code) noexcept override {
        log_->push_back("notify " + std::to_string(code));
        // A sequence start leaves two entries in the log, the notify and then the reset.
        if (code == kNotifySequenceStart) Reset();
    }
    unsigned processed = 0;

private:
    std::vector<std::string>* log_;
    float gain_;
};

} // namespace effect_test
