/*
 * Two delay lines with feedback, read at positions that a shared triangle moves in opposite
 * directions. Setters go through setInternal_, which stores the value and renews the targets, and
 * updateLevels_ derives the gains from delay and feedback together. Reset must obtain the lines
 * before Process has an effect; until then the input passes unchanged.
 */
#include "pellux/effect/BastelFxStereoModDelay.h"

#include <algorithm>
#include <cmath>

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelFxChorusFlanger.h"

namespace velmar::pellux::effect {

namespace {
constexpr int kVariants[3][11] = {{64, 0, 64, 48, 0, 40, 0, 30, 45, 64, 300},
                                  {64, 0, 64, 48, 0, 40, 0, 30, 45, 64, 200},
                                  {64, 0, 64, 48, 0, 40, 64, 30, 45, 64, 303}};
}

// The square gives finer steps at short times. Value 0 yields kMinimumDelay, and the upper end is
// capped to stay within the line.
int BastelFxStereoModDelay::DelayFrames(int value) noexcept {
    const double v = double(value & 127) / 127.0;
    return std::min(int(kLineFrames) - kMinimumDelay, int(v * v * (44100.0 - kMinimumDelay) + kMinimumDelay));
}

BastelFxStereoModDelay::BastelFxStereoModDelay(int variant, SharedDelayMemory& memory) noexcept
    : memory_(memory), variant_(std::clamp(variant, 1, 3)) {
    memory_.Reserve(2 * kLineFrames * sizeof(float));
    for (int i = 0; i <= 10; ++i) setInternal_(i, kVariants[variant_ - 1][i]);
    // The feedbacks once more, now that the time ratio is known.
    setInternal_(7, params_[7]);
    std::copy(std::begin(target_), std::end(target_), value_);
}

void BastelFxStereoModDelay::updateLevels_() noexcept {
    const float left = target_[kDelayL], right = target_[kDelayR];
    // 6.50279 is ln 667 and 0.23858322 is 1 / ln(44100 / 667), so e rises from 0 at a mean of 667
    // frames to 1 at 44100. The input gain falls from 1 to 0.2 over that span, making room for
    // long echoes.
    const float e = std::clamp((std::log((left + right) / 2.0f) - 6.50279f) * 0.23858322f, 0.0f, 1.0f);
    target_[kInput] = std::exp(-1.60944f * e);
    auto feedback = [](int f, float delay, float ratio) {
        // The loss is set per second of delay, -120 dB at feedback 0 and -12 dB at 127, so the
        // decay keeps its pace when the time changes. At 127 a delay of 22050 frames loses 6 dB
        // per repeat, a gain of 0.5.
        const float rate = -120.0f * (1.0f - float(f) / 127.0f) - 12.0f * float(f) / 127.0f;
        float gain = std::pow(10.0f, ratio * rate * delay / 44100.0f / 20.0f);
        // Fades the lowest settings to a true zero, which the power alone never reaches.
        if (f < 10) gain *= float(f) / 10.0f;
        return gain;
    };
    target_[kFeedbackL] = feedback(params_[7], left, ratio_);
    target_[kFeedbackR] = feedback(params_[8], right, 1.0f);
    // The second feedback also opens the wet level: 0 mutes the echoes, 16 gives 0.2, and 32 or
    // more gives 0.4.
    target_[kWet] = 0.4f * float(std::min(params_[8], 32)) / 32.0f;
}

void BastelFxStereoModDelay::setInternal_(int index, int value) noexcept {
    // Handled before the modulo because ratios such as 300 exceed 127. The levels are not renewed
    // here.
    if (index == 10) {
        params_[10] = value;
        ratio_ = float(value) / 300.0f;
        return;
    }
    value %= 128;
    switch (index) {
    case 1: value %= 2; break;
    case 2: target_[kDelayL] = float(DelayFrames(value)); break;
    case 3: target_[kDelayR] = float(DelayFrames(value)); break;
    case 4: value = std::clamp(value, -7, 7); break;
    case 5: increment_ = BastelFxChorusFlanger::SpeedIncrement(value); break;
    case 6: target_[kDepth] = float(dsp::Linear7(value)) / 32768.0f; break;
    default: break;
    }
    params_[index] = value;
    if (index == 2 || index == 3 || index == 7 || index == 8) updateLevels_();
}

int BastelFxStereoModDelay::SetParameter(int id, int value) noexcept {
    if (id == 2) {
        // Both sides get the same time, so beyond the modulation they differ only by ratio_.
        setInternal_(2, value);
        setInternal_(3, value);
        return params_[2];
    }
    if (id == 3) {
        setInternal_(7, value);
        setInternal_(8, value);
        return params_[7];
    }
    return value;
}

void BastelFxStereoModDelay::Reset() noexcept {
    // One block is split into two adjacent lines, left first.
    float* block = memory_.Acquire(2 * kLineFrames);
    line_[0] = block;
    line_[1] = block ? block + kLineFrames : nullptr;
    phase_ = 0;
    std::copy(std::begin(target_), std::end(target_), value_);
}

void BastelFxStereoModDelay::Process(float** stereo, unsigned frames) noexcept {
    if (!line_[0]) return;
    const float k = dsp::GlideCoefficient(immediate), kd = dsp::GlideCoefficient(immediate, 0.0008f);
    const bool swap = params_[1] == 1;
    float* v = value_;
    constexpr unsigned mask = kLineFrames - 1;
    for (unsigned n = 0; n < frames; ++n) {
        for (int j = kFeedbackL; j <= kInput; ++j) dsp::Glide(v[j], target_[j], k);
        // Delay times glide with their own coefficient, as a jump in delay is a jump in the read
        // position and would click.
        dsp::Glide(v[kDelayL], target_[kDelayL], kd);
        dsp::Glide(v[kDelayR], target_[kDelayR], kd);
        phase_ = dsp::WrapAdd(phase_, increment_);
        const float m = dsp::TriangleOf(phase_) * v[kDepth] * 667.0f * 0.5f;
        const float delays[2] = {ratio_ * (v[kDelayL] + m), std::max(0.0f, v[kDelayR] - m)};
        for (int c = 0; c < 2; ++c) {
            // With swap set, each side reads the other's line but writes its own, so echoes
            // alternate between the sides.
            const float* line = line_[swap ? 1 - c : c];
            const float d = delays[c];
            const unsigned whole = unsigned(d);
            const float f = d - float(whole);
            const unsigned j = (index_ - whole) & mask;
            // r is inverted, so subtracting it below adds the echo to the dry signal, while each
            // pass through the feedback flips the polarity.
            const float r = -0.9998169f * (line[j] * (1.0f - f) + line[(j - 1) & mask] * f);
            const float x = stereo[c][n];
            line_[c][index_] = dsp::Quiet(std::clamp(v[kFeedbackL + c] * r + v[kInput] * x, -10.0f, 10.0f));
            stereo[c][n] = std::clamp(x - v[kWet] * r, -10.0f, 10.0f);
        }
        // Masking works as a wrap only while kLineFrames is a power of two.
        index_ = (index_ + 1) & mask;
    }
}

} // namespace velmar::pellux::effect
