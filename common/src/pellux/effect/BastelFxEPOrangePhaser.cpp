/*
 * Sweeps four all-pass stages per channel with one shared LFO and adds their output to the input
 * to form moving notches. SetParameter stores speed or resonance and update_ turns it into
 * targets; Process glides the gains, while the increment applies directly.
 */
#include "pellux/effect/BastelFxEPOrangePhaser.h"

#include <algorithm>

namespace velmar::pellux::effect {

BastelFxEPOrangePhaser::BastelFxEPOrangePhaser() noexcept {
    update_();
    Reset();
}

int BastelFxEPOrangePhaser::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = params_[1] = dsp::SpeedFromEdit(value);
    else if (id == 3) stored = params_[3] = value & 127;
    else return value;
    update_();
    return stored;
}

void BastelFxEPOrangePhaser::update_() noexcept {
    target_[kManual] = float(params_[0] - 1) * 0.01010101f;
    // params_[2] stays at 127, so the weight is 0 and the sweep follows the LFO alone.
    target_[kWeight] = 1.0f - float(params_[2]) / 127.0f;
    // Resonance 0 gives x = 127 and no feedback; 127 gives x = 63.5 and 0.9306 * 0.75, about 0.70.
    const float x = 127.0f - float(params_[3]) / 2.0f;
    target_[kFeedback] = 0.7755183f * 1.2000002f * (1.0f - x * x / 16129.0f);
    target_[kWet] = float(params_[4]) / 100.0f;
    increment_ = dsp::EPSpeedIncrement(params_[1]);
}

void BastelFxEPOrangePhaser::Reset() noexcept {
    std::copy(std::begin(target_), std::end(target_), value_);
    phase_ = 0;
    q_ = 0.0f;
    for (auto& channel : stage_) {
        for (auto& s : channel) s = {};
    }
}

void BastelFxEPOrangePhaser::Process(float** stereo, unsigned frames) noexcept {
    const float k = dsp::GlideCoefficient(immediate);
    const float* v = value_;
    for (unsigned i = 0; i < frames; ++i) {
        scanEvents(i);
        for (int j = 0; j < kCount; ++j) dsp::Glide(value_[j], target_[j], k);
        phase_ = dsp::WrapAdd(phase_, increment_);
        const float t = dsp::TriangleOf(phase_);
        // Bends the lower part of the triangle: 0.5 becomes 0.25, while from about 0.707 upwards
        // it stays as it is.
        const float l = t * std::min(2.0f * t * t, 1.0f);
        const float s = l + (v[kManual] * v[kManual] - l) * v[kWeight];
        q_ = 0.9993902f * q_ + 0.0006098151f * s;
        const float a = 0.966038f - 0.27255297f * q_;
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][i];
            auto& st = stage_[c];
            // Taken before the stages run, so it holds the value left by the previous frame, as
            // does the feedback term below.
            const float y4prev = st[3].y1;
            const float f = std::clamp(x + v[kFeedback] * st[1].y1, -10.0f, 10.0f);
            st[3].run(st[2].run(st[1].run(st[0].run(f, a), a), a), a);
            const float wet = 0.70791626f * f + 0.70791626f * y4prev;
            stereo[c][i] = x * (1.0f - v[kWet]) + v[kWet] * wet;
        }
    }
}

} // namespace velmar::pellux::effect
