#include "synth/DcBlocker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmar::sorvik::plugin::synth {

namespace {

// Below this (-100 dB) an output over a constant input counts as settled: the decay of the
// last offset is cut there rather than ringing on for seconds far below hearing.
constexpr float kSettled = 1.0e-5f;

} // namespace

void DcBlocker::SetSampleRate(float sampleRate) noexcept {
    const float rate = sampleRate > 0.0f ? sampleRate : 44100.0f;
    pole_ = std::exp(-2.0f * std::numbers::pi_v<float> * kCutoffHz / rate);
}

void DcBlocker::Reset() noexcept {
    channels_[0] = channels_[1] = Channel{};
}

void DcBlocker::Process(float* const* channels, int frames) noexcept {
    if (channels == nullptr)
        return;
    // The channels whose recursion runs in this block.
    float* run[2] = {};
    for (int c = 0; c < 2; ++c) {
        float* x = channels[c];
        if (x == nullptr)
            continue;
        // The same buffer twice, or buffers that overlap: the second channel takes what the
        // first left, so the first runs on its own before.
        if (c == 1 && run[0] != nullptr && run[0] + frames > x && x + frames > run[0]) {
            Run_(run[0], channels_[0], frames);
            run[0] = nullptr;
        }
        Channel& s = channels_[c];
        // Settled on a constant input that stays: every output is the settled zero, so the
        // recursion is left out.
        if (s.output == 0.0f && frames > 0) {
            bool constant = true;
            for (int i = 0; i < frames; ++i)
                constant &= x[i] == s.input;
            if (constant) {
                s.input = x[frames - 1];
                s.output = 0.0f;
                std::fill(x, x + frames, 0.0f);
                continue;
            }
        }
        run[c] = x;
    }
    if (run[0] != nullptr && run[1] != nullptr) {
        // Apart: both recursions in one loop, each in its own registers.
        float* x0 = run[0];
        float* x1 = run[1];
        float in0 = channels_[0].input, out0 = channels_[0].output;
        float in1 = channels_[1].input, out1 = channels_[1].output;
        const float pole = pole_;
        for (int i = 0; i < frames; ++i) {
            const float a = x0[i], b = x1[i];
            float y0 = a - in0 + pole * out0;
            float y1 = b - in1 + pole * out1;
            if (a == in0 && std::fabs(y0) < kSettled)
                y0 = 0.0f;
            if (b == in1 && std::fabs(y1) < kSettled)
                y1 = 0.0f;
            in0 = a, out0 = y0, in1 = b, out1 = y1;
            x0[i] = y0;
            x1[i] = y1;
        }
        channels_[0] = Channel{in0, out0};
        channels_[1] = Channel{in1, out1};
        return;
    }
    for (int c = 0; c < 2; ++c)
        if (run[c] != nullptr)
            Run_(run[c], channels_[c], frames);
}

void DcBlocker::Run_(float* x, Channel& s, int frames) const noexcept {
    float input = s.input, output = s.output;
    const float pole = pole_;
    for (int i = 0; i < frames; ++i) {
        const float in = x[i];
        float out = in - input + pole * output;
        if (in == input && std::fabs(out) < kSettled)
            out = 0.0f;
        input = in;
        output = out;
        x[i] = out;
    }
    s.input = input;
    s.output = output;
}

} // namespace velmar::sorvik::plugin::synth
