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
    for (int c = 0; c < 2; ++c) {
        float* x = channels[c];
        if (x == nullptr)
            continue;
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
        for (int i = 0; i < frames; ++i) {
            const float in = x[i];
            float out = in - s.input + pole_ * s.output;
            if (in == s.input && std::fabs(out) < kSettled)
                out = 0.0f;
            s.input = in;
            s.output = out;
            x[i] = out;
        }
    }
}

} // namespace velmar::sorvik::plugin::synth
