/*
 * Derives one gain from the power of the weighted sum of both channels and applies it to both, so
 * their balance is kept. SetParameter renews target_ through update_, Process glides value_ toward
 * it, and envelope_ carries the measured power from frame to frame.
 */
#include "pellux/effect/BastelFxStereoCompressor.h"

#include <algorithm>
#include <cmath>

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect::StereoCompressorImpl {

namespace {
// Attack and release are the share of the remaining difference covered per frame, giving time
// constants of about 854 and 949 frames.
constexpr float kAttack = 0.00117146969f, kRelease = 0.00105327368f, kSlope = 0.9f;
enum { kInputTrim, kEnvSelect, kDetection, kRatio, kThresholdParam, kKnee, kGain };
} // namespace

BastelFxStereoCompressor::BastelFxStereoCompressor() noexcept {
    update_();
    Reset();
}

int BastelFxStereoCompressor::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = params_[kThresholdParam] = value % 128;
    else if (id == 3) stored = params_[kGain] = value % 128;
    else return value;
    update_();
    return stored;
}

void BastelFxStereoCompressor::update_() noexcept {
    target_[kTrim] = float(params_[kInputTrim]) / 127.0f;
    const float g = float(params_[kGain]) / 127.0f;
    // Interpolates in decibels before converting: gain 64 gives -3.87 dB, a factor of 0.64.
    target_[kMakeUp] = std::pow(10.0f, (g * 12.0f + (1.0f - g) * -20.0f) / 20.0f);
    target_[kThreshold] = -40.0f * float(params_[kThresholdParam]) / 127.0f;
}

void BastelFxStereoCompressor::Reset() noexcept {
    std::copy(std::begin(target_), std::end(target_), value_);
    envelope_ = 0.0f;
}

float BastelFxStereoCompressor::Reduction(float power, float thresholdDb) noexcept {
    // The level of silence is minus infinity: no reduction, and nothing non-finite goes on.
    if (!(power > 0.0f)) return 0.0f;
    const float level = 10.0f * std::log10(power);
    // Reduction begins 10 dB above the threshold. At -40 dB, a power of 0.01 is -20 dB, 10 dB
    // over, and yields 9 dB.
    return std::max(level - (thresholdDb + 10.0f), 0.0f) * kSlope;
}

void BastelFxStereoCompressor::Process(float** stereo, unsigned frames) noexcept {
    const float u = dsp::GlideCoefficient(immediate);
    const float* v = value_;
    for (unsigned i = 0; i < frames; ++i) {
        scanEvents(i);
        for (int j = 0; j < kCount; ++j) dsp::Glide(value_[j], target_[j], u);
        const float l = stereo[0][i] * v[kTrim], r = stereo[1][i] * v[kTrim];
        const float s = 0.70710677f * l + 0.70710677f * r;
        const float d = s * s - envelope_;
        // One of the two terms is zero, depending on the sign of d.
        envelope_ += std::max(d * kAttack, 0.0f) + std::min(d * kRelease, 0.0f);
        const float k = std::pow(10.0f, -Reduction(envelope_, v[kThreshold]) / 20.0f) * v[kMakeUp];
        stereo[0][i] = l * k;
        stereo[1][i] = r * k;
    }
}

} // namespace velmar::pellux::effect::StereoCompressorImpl
