/*
 * Shapes each channel with a resonant filter whose tuning follows the level of the channel sum or,
 * when the mode parameter is not 1, a fixed pedal value. update_() turns parameters into target_,
 * Process() glides value_ towards it, and one control value a frame steers both channels. Reset()
 * jumps value_ to target_, so update_() has to run before it.
 */
#include "pellux/effect/BastelFxEPQelWah.h"

#include <algorithm>
#include <cmath>

namespace velmar::pellux::effect::EPQelWahImpl {

namespace {
enum { kType, kMode, kFreq, kPedalParam, kSensParam, kPolarity, kAttackParam, kDryWet };
}

BastelFxEPQelWah::BastelFxEPQelWah() noexcept {
    update_();
    Reset();
}

int BastelFxEPQelWah::SetParameter(int id, int value) noexcept {
    int stored;
    // Values wrap instead of clamping: 130 is stored, and answered, as 2.
    if (id == 2) stored = params_[kSensParam] = value % 128;
    else if (id == 3) stored = params_[kFreq] = value % 128;
    else return value;
    update_();
    return stored;
}

void BastelFxEPQelWah::update_() noexcept {
    const int* p = params_;
    float* t = target_;
    t[kSens] = float(p[kSensParam]) / 127.0f * 16.0f;
    // The factor is 99/127, so a runs from 99 down to 0 and a larger parameter gives a slower
    // follower: about 0.00144 a frame at 0, 0.000036 at 127.
    const float a = 99.0f - 0.779527545f * float(p[kAttackParam]);
    t[kAttack] = a * a * 0.00140213966f / 9801.0f + 0.0000358819962f;
    const bool envelopeMode = p[kMode] == 1;
    t[kEnvScale] = !envelopeMode ? 0.0f : p[kPolarity] == 0 ? 0.5f : -0.5f;
    t[kEnvOffset] = envelopeMode && p[kPolarity] == 1 ? 1.0f : 0.0f;
    t[kPedal] = float(p[kPedalParam] - 1) * 0.0101010101f;
    t[kPedalWeight] = envelopeMode ? 0.0f : 0.5f;
    const float f = float(p[kFreq]) / 127.0f;
    t[kTuneA] = 0.989980638f - 0.0657045469f * f;
    t[kTuneB] = 0.999157548f - 0.001491189f * f;
    t[kDampA] = p[kType] == 0 ? 0.867771745f : 0.929928303f;
    t[kDampB] = p[kType] == 0 ? 0.993695259f : 0.995158315f;
    t[kToneA1] = -1.97170603f;
    t[kToneA2] = 0.971906304f;
    t[kToneB0] = p[kType] == 0 ? 1.00579476f : 1.01093221f;
    t[kToneB1] = -1.97170603f;
    t[kToneB2] = p[kType] == 0 ? 0.966111004f : 0.960973561f;
    t[kGain] = p[kType] == 0 ? 3.75732422f : 4.36328125f;
    const float m = float(p[kDryWet]) / 127.0f;
    t[kWet] = m < 0.5f ? 3.0f * m : 0.5f + 0.5f * m;
}

void BastelFxEPQelWah::Reset() noexcept {
    std::copy(std::begin(target_), std::end(target_), value_);
    hpX_ = hpY_ = peak_ = envelope_ = control_ = 0.0f;
    for (int c = 0; c < 2; ++c) {
        s1_[c] = s2_[c] = 0.0f;
        tone_[c] = {};
    }
}

void BastelFxEPQelWah::Process(float** stereo, unsigned frames) noexcept {
    const float u = dsp::GlideCoefficient(immediate);
    const float* v = value_;
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        for (int j = 0; j < kCount; ++j) dsp::Glide(value_[j], target_[j], u);
        const float m = (stereo[0][n] + stereo[1][n]) * 0.5f;
        const float h = 0.985953212f * m - 0.985953212f * hpX_ + 0.971906483f * hpY_;
        hpX_ = m;
        hpY_ = h;
        float p = std::min(std::abs(h * v[kSens]), 1.0f);
        // The peak jumps up at once and falls by kPeakDecay a frame; the envelope then smooths it
        // with one coefficient for rise and fall.
        p = std::max(p, peak_ * kPeakDecay);
        peak_ = p;
        envelope_ += (p - envelope_) * v[kAttack];
        control_ = envelope_ * v[kEnvScale] + v[kEnvOffset] + v[kPedalWeight] * v[kPedal];
        // The cube keeps the filter near its B settings until the control is large: with envelope
        // 0.5 and scale 0.5, c2 is 0.5 and w only 0.125.
        const float c2 = 2.0f * std::abs(control_);
        const float w = c2 * c2 * c2;
        const float tune = w * v[kTuneA] + (1.0f - w) * v[kTuneB];
        const float damp = w * v[kDampA] + (1.0f - w) * v[kDampB];
        const dsp::Biquad tone{v[kToneB0], v[kToneB1], v[kToneB2], v[kToneA1], v[kToneA2]};
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][n];
            // The poles solve z*z - tune * (1 + damp) * z + damp = 0: damp is the squared pole
            // radius and must stay below 1, and a smaller tune raises the resonance.
            const float s1 = x - (x + s2_[c]) * damp;
            const float s2 = s1_[c] + (s2_[c] - s1) * tune;
            s1_[c] = dsp::Quiet(s1);
            s2_[c] = dsp::Quiet(s2);
            const float y = tone_[c].run(s2, tone);
            // The tone section fades out as w nears 1. The clamp must precede the next line, whose
            // curve turns back beyond 1; inside it, 0.5 becomes 0.75.
            float out = std::clamp((s2 + (y - s2) * (1.0f - w)) * v[kGain], -1.0f, 1.0f);
            out = 2.0f * out - out * std::abs(out);
            stereo[c][n] = x * (1.0f - v[kWet]) + out * v[kWet];
        }
    }
}

} // namespace velmar::pellux::effect::EPQelWahImpl
