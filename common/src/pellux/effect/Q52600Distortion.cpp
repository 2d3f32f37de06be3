/*
 * Turns parameters into ready-made values in computed_ and hands the whole set to the audio loop,
 * which works from its own copy in active_. Gain and level glide towards their targets, while
 * filter coefficients switch at once. The gain shift takes another path: process reads it straight
 * from params_. Each stage is clamped before its result enters a filter memory.
 */
#include "pellux/effect/Q52600Distortion.h"

#include <cmath>
#include <numbers>

namespace velmar::pellux::effect {

namespace {
constexpr int kMin[7] = {0, 0, 0, 0, 0, -32, 10};
constexpr int kMax[7] = {127, 127, 34, 8, 58, 32, 100};
constexpr int kDefaults[7] = {64, 73, 21, 6, 50, -24, 40};
constexpr int kHpf[35] = {32721, 32674, 32665, 32651, 32637, 32618, 32599, 32580, 32557, 32533, 32505, 32472,
                          32434, 32392, 32345, 32297, 32240, 32179, 32107, 32012, 31916, 31820, 31705, 31579,
                          31434, 31264, 30846, 30599, 30349, 30047, 29692, 29282, 28816, 28291, 27759};
constexpr int kPostFrequency[59] = {20,   22,   25,   28,   32,   36,   40,    45,    50,    56,    63,   71,
                                    80,   90,   100,  112,  125,  140,  160,   180,   200,   224,   250,  280,
                                    315,  400,  450,  500,  560,  630,  710,  800,   900,   1000,  1120, 1250,
                                    1400, 1600, 1800, 2000, 2240, 2500, 2800, 3150,  4000,  4500,  5000, 5600,
                                    6300, 7100, 8000, 9000, 10000, 11200, 12500, 14000, 16000, 18000, 20000};
} // namespace

Q52600Distortion::Q52600Distortion() noexcept {
    // The post equaliser depends on frequency, gain and Q together; the last call, for Q, computes
    // it from all three.
    for (int i = 0; i < 7; ++i) setParameter(i, kDefaults[i]);
}

int Q52600Distortion::setParameter(int index, int value) noexcept {
    if (index < 0 || index > 6) return 0;
    // The upper limits 34 and 58 are the last indices of kHpf and kPostFrequency, so kMax and the
    // tables must change together.
    value = std::clamp(value, kMin[index], kMax[index]);
    params_[index] = value;
    Values& v = computed_;
    switch (index) {
    case 0: v.gainTarget = float(dsp::Square7(value) * 31279 / 32768 + 1489) / 32768.0f; break;
    case 1: v.levelTarget = float(dsp::Square7(value) * 31489 / 32768 + 1279) / 32768.0f; break;
    case 2:
        // Value 21 reads 31820, giving hpfC = 32294 / 32768 and hpfH = 31820 / 32768.
        v.hpfC = float((32768 + kHpf[value]) / 2) / 32768.0f;
        v.hpfH = float(kHpf[value]) / 32768.0f;
        break;
    case 3: return value; // read directly by the process
    default: {
        const int g = params_[5];
        if (g == 0) {
            v.b0 = 1, v.b1 = v.b2 = v.f1 = v.f2 = 0;
            break;
        }
        const double w = 2.0 * std::numbers::pi * kPostFrequency[params_[4]] / 44100.0;
        // a1 + 1 is the gain at the centre frequency, g / 2 in dB: g = -24 gives -12 dB, a factor
        // of about 0.251.
        const double s = std::sin(w), co = std::cos(w), a1 = std::pow(10.0, g / 40.0) - 1.0;
        double q = params_[6] / 10.0;
        // Scaling q for a cut makes its curve the mirror image of the boost of the same size.
        if (g < 0) q *= a1 + 1.0;
        const double l = s + 2.0 * q, e = 4.0 * q * co / l, d = (s - 2.0 * q) / l, gg = a1 * (1.0 + d) / 2.0;
        v.b0 = float(1.0 + gg), v.b1 = float(-e), v.b2 = float(-(gg + d)), v.f1 = float(e), v.f2 = float(d);
        break;
    }
    }
    publish_();
    return value;
}

void Q52600Distortion::publish_() noexcept { pending_.publish(computed_); }

void Q52600Distortion::reset() noexcept {
    gain_ = active_.gainTarget;
    level_ = active_.levelTarget;
    for (int c = 0; c < 2; ++c) hx1_[c] = hy1_[c] = w1_[c] = w2_[c] = o1_[c] = o2_[c] = 0.0f;
}

void Q52600Distortion::process(float** stereo, unsigned frames, EffectEventList& events) noexcept {
    const float k = dsp::GlideCoefficient(immediate_);
    // Read once per call, so the shift is constant within a block; 6 multiplies by 64.
    const float shift = float(1 << params_[3]);
    for (unsigned i = 0; i < frames; ++i) {
        events.scan(i, [this] { reset(); });
        // i restarts at 0 in each call, so the first frame also tries a handover. The event scan
        // comes before it, so a reset on that frame jumps to the targets held until then.
        if (i % 64 == 0) pending_.take(active_);
        const Values& v = active_;
        gain_ = k * v.gainTarget + (1.0f - k) * gain_;
        level_ = k * v.levelTarget + (1.0f - k) * level_;
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][i];
            const float y = std::clamp(0.5f * (v.hpfC * x - v.hpfC * hx1_[c]) + v.hpfH * hy1_[c], -1.0f, 1.0f);
            hx1_[c] = x;
            hy1_[c] = y;
            const float u = std::clamp(y * gain_ * shift, -1.0f, 1.0f) * 0.8125f;
            // The curve peaks at 0.25 for u = 0.5 and falls back to about 0.152 at the limit of
            // 0.8125, so louder input folds over.
            const float w = std::clamp(u - u * std::abs(u), -1.0f, 1.0f) * level_;
            const float o = std::clamp(v.b0 * w + v.b1 * w1_[c] + v.b2 * w2_[c] + v.f1 * o1_[c] + v.f2 * o2_[c], -1.0f, 1.0f);
            w2_[c] = w1_[c];
            w1_[c] = w;
            o2_[c] = o1_[c];
            o1_[c] = o;
            stereo[c][i] = 2.0f * o * 0.99993896484375f;
        }
    }
}

} // namespace velmar::pellux::effect
