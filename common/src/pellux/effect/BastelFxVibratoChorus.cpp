#include "pellux/effect/BastelFxVibratoChorus.h"

#include <algorithm>
#include <cmath>

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect {

namespace {
struct DepthRow {
    float a, b, delay;
};
constexpr DepthRow kDepths[3] = {{-0.0643925667f, -0.0323523097f, 9.1875f},
                                 {-0.0858567581f, -0.0485284626f, 18.375f},
                                 {-0.128785133f, -0.0970569253f, 34.9124985f}};
} // namespace

BastelFxVibratoChorus::BastelFxVibratoChorus() noexcept {
    update_();
    std::copy(std::begin(target_), std::end(target_), value_);
}

int BastelFxVibratoChorus::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = params_[3] = dsp::Quantise(value, 5);
    else if (id == 3) stored = params_[0] = value % 128;
    else return value;
    update_();
    return stored;
}

void BastelFxVibratoChorus::update_() noexcept {
    const int preset = params_[3];
    const bool chorus = preset % 2 == 1;
    const DepthRow& row = kDepths[preset >> 1];
    const bool off = params_[2] == 1;
    target_[kTrim] = float(params_[1]) / 127.0f * 0.5f;
    target_[kVibratoGain] = off ? 0.0f : chorus ? 0.775f : 1.0f;
    target_[kDryIn] = off ? 0.0f : chorus ? 1.0f : 0.0f;
    target_[kDepthA] = off ? 0.0f : row.a;
    target_[kDepthB] = off ? 0.0f : row.b;
    target_[kDelayDepth] = off ? 0.0f : row.delay;
    target_[kMix] = float(params_[0]) / 127.0f;
}

void BastelFxVibratoChorus::Reset() noexcept {
    std::fill(std::begin(line_), std::end(line_), 0.0f);
    std::copy(std::begin(target_), std::end(target_), value_);
    phase_ = 0;
    o_ = apIn_ = lp_ = hp_ = hpIn_ = g_ = gIn_ = g2_ = 0.0f;
    std::fill(std::begin(ap_), std::end(ap_), 0.0f);
}

void BastelFxVibratoChorus::Process(float** stereo, unsigned frames) noexcept {
    const float u = dsp::GlideCoefficient(immediate);
    const float* v = value_;
    for (unsigned n = 0; n < frames; ++n) {
        scanEvents(n);
        for (int j = 0; j < kCount; ++j) dsp::Glide(value_[j], target_[j], u);
        phase_ = dsp::WrapAdd(phase_, kIncrement);
        o_ = std::abs(-dsp::PhaseToUnit(phase_)) * 0.010879517f + o_ * 0.9891205f;
        const float l = stereo[0][n], r = stereo[1][n];
        const float b = (l + r) * v[kTrim];
        const float vin = b * v[kVibratoGain];

        // Four all-pass stages: y = c in + in[n-1] - c y[n-1].
        const float cA = v[kDepthA] * o_ - 0.74151856f, cB = v[kDepthB] * o_ - 0.80562866f;
        float in = vin, prevIn = apIn_;
        apIn_ = vin;
        for (int k = 0; k < 4; ++k) {
            const float c = k < 2 ? cA : cB;
            const float y = c * in + prevIn - c * ap_[k];
            prevIn = ap_[k]; // the previous output is the next stage's previous input
            ap_[k] = y;
            in = y;
        }
        const float a = in;
        lp_ = 0.1513946f * a + 0.8486054f * lp_;
        hp_ = 0.82707375f * hp_ + 0.9135369f * a - 0.9135369f * hpIn_;
        hpIn_ = a;
        line_[write_] = hp_;
        const float delay = o_ * v[kDelayDepth];
        const unsigned i = unsigned(delay);
        const float f = delay - float(i);
        const float d = line_[(write_ - i) & (kLineFrames - 1)] * (1.0f - f) + line_[(write_ - i - 1) & (kLineFrames - 1)] * f;

        g_ = 0.50930065f * g_ + 0.7546503f * vin - 0.7546503f * gIn_;
        gIn_ = vin;
        g2_ = 0.7788451f * g_ + 0.22115493f * g2_;

        const float wet = v[kMix] * (0.668f * g2_ + 0.477f * d + v[kDryIn] * b + 0.73f * lp_);
        stereo[0][n] = l * (1.0f - v[kMix]) + wet;
        stereo[1][n] = r * (1.0f - v[kMix]) + wet;
        write_ = (write_ + 1) & (kLineFrames - 1);
    }
}

} // namespace velmar::pellux::effect
