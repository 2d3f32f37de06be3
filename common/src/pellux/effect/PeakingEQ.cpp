/*
 * Filters both channels in place with one biquad whose coefficients setParameter refreshes as soon
 * as a value changes. Frequency and Q feed w0_ and alpha_, gain feeds a_, and updateCoefficients_
 * combines them. The audio loop reads only the finished coefficients and its per-channel memories.
 */
#include "pellux/effect/PeakingEQ.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmar::pellux::effect {

PeakingEQ::PeakingEQ() noexcept {
    setParameter(0, 61);
    setParameter(1, 70);
    setParameter(2, 64);
}

int PeakingEQ::setParameter(int index, int value) noexcept {
    if (index < 0 || index > 2) return 0;
    params_[index] = value;
    if (index == 1) {
        // Maps 0..127 to -15..+15 dB: 70 gives about +1.54 dB and a_ of about 1.092. No whole
        // value gives exactly 0 dB.
        const double db = double(value) * 0.23622048 - 15.0;
        a_ = std::sqrt(std::pow(10.0, db / 20.0));
    } else {
        updateShape_();
    }
    updateCoefficients_();
    return value;
}

void PeakingEQ::updateShape_() noexcept {
    const double f0 = 440.0 * std::pow(2.0, double(params_[0] - 61) / 12.0);
    w0_ = 2.0 * std::numbers::pi * f0 / 44100.0;
    const int q = params_[2];
    // The two lines meet near 1: 63 gives about 0.986, 64 gives 1.0 and 127 gives 5.0.
    const double qq = q <= 63 ? double(q) * 0.9 / 64.0 + 0.1 : double(q) * 0.0634920671 + 1.0 - 4.0634923;
    alpha_ = std::sin(w0_) / (2.0 * qq);
}

void PeakingEQ::updateCoefficients_() noexcept {
    // The constructor sets frequency before gain, so a_ is still 0 on its first call and alpha_ /
    // a_ would divide by zero.
    if (a_ == 0.0) return;
    const double a0 = 1.0 + alpha_ / a_;
    c_.b0 = float((1.0 + alpha_ * a_) / a0);
    c_.b1 = c_.a1 = float(-2.0 * std::cos(w0_) / a0);
    c_.b2 = float((1.0 - alpha_ * a_) / a0);
    c_.a2 = float((1.0 - alpha_ / a_) / a0);
}

void PeakingEQ::reset() noexcept {
    for (int c = 0; c < 2; ++c) x1_[c] = x2_[c] = y1_[c] = y2_[c] = 0.0f;
}

void PeakingEQ::process(float** stereo, unsigned frames, EffectEventList& events) noexcept {
    for (unsigned i = 0; i < frames; ++i) {
        events.scan(i, [this] { reset(); });
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][i];
            const float y = c_.b0 * x + c_.b1 * x1_[c] + c_.b2 * x2_[c] - c_.a1 * y1_[c] - c_.a2 * y2_[c];
            x2_[c] = x1_[c];
            x1_[c] = x;
            y2_[c] = y1_[c];
            y1_[c] = y;
            stereo[c][i] = std::clamp(y, -10.0f, 10.0f);
        }
    }
}

} // namespace velmar::pellux::effect
