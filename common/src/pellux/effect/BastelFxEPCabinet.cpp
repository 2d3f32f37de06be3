/*
 * Computes the speaker responses once, derives gains and filter coefficients from three parameters
 * and applies them per channel. The signal goes through drive and shaping, the speaker
 * convolution, a DC blocker and two equaliser sections before the dry mix. update_ must run after
 * a parameter change, as it sets the pointer to the taps as well as the coefficients. The four
 * gains glide in Process, while a new type swaps taps and equalisers at once.
 */
#include "pellux/effect/BastelFxEPCabinet.h"

#include <algorithm>
#include <cmath>

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect::EPCabinetImpl {

namespace {

// The character of each speaker response: the tap of the main peak, its value, and the sum of
// all taps (the response's gain at DC).
struct ResponseShape {
    int peakTap;
    double peak;
    double sum;
};
constexpr ResponseShape kShapes[3] = {{27, -0.2534, -0.564}, {25, -0.3680, -0.570}, {16, 0.2316, 0.443}};

// A Gaussian lobe at the peak tap, modulated by a cosine whose frequency is fitted so that the
// taps sum to the given gain, over a floor of about 0.001 at both ends.
BastelFxEPCabinet::Response Fit(const ResponseShape& shape) {
    constexpr double sigma = 3.5;
    auto unit = [&](double omega, int k) {
        const double t = k - shape.peakTap;
        // Dividing by the peak's magnitude cancels the later scaling by shape.peak, so the floor
        // is about 0.001 at taps 0 and 63 and takes the peak's sign.
        const double edge = 0.001 / std::abs(shape.peak) * (std::exp(-k / 3.0) + std::exp(-(63 - k) / 3.0));
        return std::exp(-t * t / (2.0 * sigma * sigma)) * std::cos(omega * t) + edge;
    };
    auto sumAt = [&](double omega) {
        double s = 0.0;
        for (int k = 0; k < BastelFxEPCabinet::kTaps; ++k) s += unit(omega, k);
        return s;
    };
    // The search runs on taps not yet scaled by the peak, so the wanted sum is divided by it:
    // -0.564 / -0.2534 is about 2.226 for type 0.
    const double want = shape.sum / shape.peak;
    double lo = 0.0, hi = 1.2; // the sum falls as the cosine gets faster
    // Sixty halvings shrink the interval of 1.2 to about 1e-18, so lo and hi have met to double
    // precision.
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (sumAt(mid) > want ? lo : hi) = mid;
    }
    BastelFxEPCabinet::Response r{};
    for (int k = 0; k < BastelFxEPCabinet::kTaps; ++k) r[size_t(k)] = float(shape.peak * unit(lo, k));
    return r;
}

struct EqConstants {
    float b, f, d, e, h, g, c, l;
};
constexpr EqConstants kEq[3] = {
    {-0.325f, 0.9f, 0.0028495132f, -0.999995947f, 0.25f, 0.0185240507f, -1.98058915f, 0.981475949f},
    {-0.2f, 0.9f, 0.0028495132f, -0.999995947f, 0.225f, 0.0167750716f, -1.98249817f, 0.983224928f},
    {-0.325f, 2.0f, 0.0612263009f, -0.998123884f, 0.4f, 0.0216788054f, -1.97751808f, 0.978321195f}};

} // namespace

const BastelFxEPCabinet::Response& BastelFxEPCabinet::SpeakerResponse(int type) noexcept {
    // The static array outlives every instance, which keeps taps_ valid. The constructor reaches
    // it through update_, so the fitting is done before Process can run.
    static const Response responses[3] = {Fit(kShapes[0]), Fit(kShapes[1]), Fit(kShapes[2])};
    return responses[std::clamp(type, 0, 2)];
}

BastelFxEPCabinet::BastelFxEPCabinet() noexcept {
    update_();
    std::copy(std::begin(target_), std::end(target_), value_);
}

int BastelFxEPCabinet::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = params_[0] = dsp::Quantise(value, 2);
    else if (id == 3) stored = params_[1] = value % 128;
    else if (id == 4) stored = params_[2] = value % 128;
    else return value;
    update_();
    return stored;
}

void BastelFxEPCabinet::update_() noexcept {
    taps_ = &SpeakerResponse(params_[0]);
    const EqConstants& q = kEq[params_[0]];
    const float a = std::pow(10.0f, q.b);
    const float o = a * q.f;
    const float r = 2.0f * o + q.d;
    eq1_.a1 = 4.0f * o * q.e / r;
    eq1_.a2 = (2.0f * o - q.d) / r;
    // The numerator is the denominator plus k(1 - z^-2), so the section has unity gain at DC and
    // Nyquist and gain a at its centre: 10^-0.325 is a cut of 6.5 dB. eq2_ has the same form, with
    // 10^0.25 a boost of 5 dB.
    const float k = (a - 1.0f) * (1.0f - eq1_.a2) / 2.0f;
    eq1_.b0 = 1.0f + k;
    eq1_.b1 = eq1_.a1;
    eq1_.b2 = eq1_.a2 - k;
    const float u = (std::pow(10.0f, q.h) - 1.0f) * q.g / 2.0f;
    eq2_ = {1.0f + u, q.c, q.l - u, q.c, q.l};

    const float m = float(params_[1]) / 127.0f;
    // Drive 0 gives -9 dB and drive 127 gives +15 dB. Both branches of the next two targets meet
    // at m = 0.25, so turning the control causes no step; at m = 1 they reach 0.5 and -6.75 dB.
    target_[kPre] = std::pow(10.0f, (24.0f * m * m - 9.0f) / 20.0f);
    target_[kShape] = m < 0.25f ? m : 0.25f + (m - 0.25f) * 0.33333334f;
    target_[kPost] = m < 0.25f ? 1.0f : std::pow(10.0f, -9.0f * (m - 0.25f) / 20.0f);
    target_[kMix] = float(params_[2]) / 127.0f;
}

void BastelFxEPCabinet::Reset() noexcept {
    std::copy(std::begin(target_), std::end(target_), value_);
    for (int c = 0; c < 2; ++c) {
        std::fill(std::begin(history_[c]), std::end(history_[c]), 0.0f);
        dcX_[c] = dcY_[c] = 0.0f;
        eq1State_[c] = {};
        eq2State_[c] = {};
    }
}

void BastelFxEPCabinet::Process(float** stereo, unsigned frames) noexcept {
    const Response& taps = *taps_;
    const float* v = value_;
    for (unsigned i = 0; i < frames; ++i) {
        scanEvents(i);
        for (int j = 0; j < kCount; ++j) value_[j] = value_[j] * 0.997f + target_[j] * 0.003f;
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][i];
            // The clamp must come first, because the parabola turns back beyond full scale: 2
            // would map to 0. Inside the range 0.5 becomes 1 - 0.25 = 0.75.
            float d = std::clamp(x * v[kPre], -1.0f, 1.0f);
            d = 2.0f * d - d * std::abs(d);
            const float w = (d - v[kShape] * d * d * d) * (1.0f + v[kShape]) * v[kPost];
            float* h = history_[c];
            // Each sample is stored twice, 64 places apart, so the 64 taps can be read in one run
            // without wrapping.
            h[position_] = h[position_ + kTaps] = w;
            float f = 0.0f;
            for (int k = 0; k < kTaps; ++k) f += taps[size_t(k)] * h[position_ + unsigned(k)];
            const float z = 0.9986605f * f - 0.9986605f * dcX_[c] + 0.9992934f * dcY_[c];
            dcX_[c] = f;
            dcY_[c] = z;
            const float e = eq2State_[c].run(eq1State_[c].run(z, eq1_), eq2_);
            stereo[c][i] = x * (1.0f - v[kMix]) + e * v[kMix];
        }
        // Stepping backwards makes h[position_ + k] the sample of k frames ago. Both channels
        // share the position, so it moves only after both are done.
        position_ = (position_ + kTaps - 1) % kTaps;
    }
}

} // namespace velmar::pellux::effect::EPCabinetImpl
