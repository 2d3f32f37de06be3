#include "pellux/effect/BastelFxTapeEcho.h"

#include <algorithm>
#include <cmath>

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect::TapeEchoImpl {

namespace {
enum { kDryWet, kInputTrim, kPreToneParam, kDelayTime, kFeedback, kHighDampParam, kLowDamp, kSaturationParam, kFlatFreq, kFlatDepth };
}

BastelFxTapeEcho::BastelFxTapeEcho(SharedDelayMemory& memory) noexcept : memory_(memory) {
    memory_.Reserve(2 * kLineFrames * sizeof(float));
    update_();
    std::copy(std::begin(target_), std::end(target_), value_);
    delay_ = delayTarget_;
}

int BastelFxTapeEcho::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = params_[kDelayTime] = value % 128;
    else if (id == 3) stored = params_[kFeedback] = value % 128;
    else return value;
    update_();
    return stored;
}

void BastelFxTapeEcho::update_() noexcept {
    const int* p = params_;
    target_[kPreTone] = float(p[kPreToneParam]) / 127.0f;
    const float g = float(p[kDryWet]) / 127.0f;
    target_[kWet] = g < 0.5f ? 1.5f * g : 0.5f + 0.5f * g;
    const double c = double(p[kDelayTime]) / 127.0;
    delayTarget_ = float(std::min(int(c * c * 43433.0 + 667.0), 261477));
    const double f = double(p[kFeedback]) / 127.0;
    const double rate = (c / 4.0 + c * c / 2.0) * 127.0 * (1.0 - f) + 120.0 * f - 127.0;
    double e = std::pow(10.0, rate * delayTarget_ / 44100.0 / 20.0);
    if (p[kFeedback] < 10) e *= p[kFeedback] * 0.1;
    target_[kLoop] = float(e / (1.0 + p[kSaturationParam] / 127.0));
    target_[kHighDamp] = 1.0f - float(p[kHighDampParam]) / 127.0f;
    const float q = float(p[kLowDamp]) / 127.0f;
    const float gc = q < 0.5f ? (q - 10.0f) * 0.1f : (9.0f * q - 14.0f) * 0.1f;
    target_[kLowGc] = gc;
    target_[kLowU] = (1.0f - gc) / 2.0f;
    target_[kSaturation] = float(p[kSaturationParam]) / 127.0f;
    target_[kWobbleDepth] = float(p[kFlatDepth]) / 127.0f * 441.0f;
    wobbleIncrement_ = int32_t(double(p[kFlatFreq]) / 127.0 * 2.0 / 44100.0 * 2147483647.0);
}

void BastelFxTapeEcho::Reset() noexcept {
    float* block = memory_.Acquire(2 * kLineFrames);
    line_[0] = block;
    line_[1] = block ? block + kLineFrames : nullptr;
    std::copy(std::begin(target_), std::end(target_), value_);
    delay_ = delayTarget_;
    for (int c = 0; c < 2; ++c) a1_[c] = a2_[c] = t_[c] = tPrev_[c] = y_[c] = echo_[c] = 0.0f;
    wobble_ = 0;
}

void BastelFxTapeEcho::Process(float** stereo, unsigned frames) noexcept {
    const float k = dsp::GlideCoefficient(immediate);
    const float* v = value_;
    constexpr unsigned mask = kLineFrames - 1;
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n); // a sequence start takes a fresh block
        if (!line_[0]) return;
        for (int j = 0; j < kCount; ++j) dsp::Glide(value_[j], target_[j], k);
        delay_ += (delayTarget_ - delay_) * (immediate ? 1.0f : 0.00010884306f);
        wobble_ = dsp::WrapAdd(wobble_, wobbleIncrement_);
        const float z = dsp::PhaseToUnit(wobble_);
        const float d = std::max(0.0f, (2.0f * z * (std::abs(z) - 1.0f) + 0.5f) * v[kWobbleDepth] + delay_);
        const unsigned whole = unsigned(d);
        const float frac = d - float(whole);
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][n];
            a1_[c] += (x - a1_[c]) * v[kPreTone];
            a2_[c] += (a1_[c] - a2_[c]) * v[kPreTone];
            float s = std::clamp(a2_[c] + echo_[c], -1.0f, 1.0f);
            s *= 1.0f + v[kSaturation] * (1.0f - s * s);
            t_[c] = dsp::Quiet(t_[c] + (s - t_[c]) * v[kHighDamp]);
            y_[c] = dsp::Quiet(v[kLowU] * (t_[c] - tPrev_[c]) - v[kLowGc] * y_[c]);
            tPrev_[c] = t_[c];
            float* line = line_[c];
            line[index_] = y_[c] * -0.9998169f;
            const unsigned j = (index_ - whole) & mask;
            echo_[c] = (line[j] * (1.0f - frac) + line[(j - 1) & mask] * frac) * v[kLoop];
            stereo[c][n] = x + echo_[c] * v[kWet];
        }
        index_ = (index_ + 1) & mask;
    }
}

} // namespace velmar::pellux::effect::TapeEchoImpl
