/*
 * Multiplies each channel by a gain drawn from a 32-bit phase pair, p_ counting up and q_ counting
 * down by the same increment. The chosen shape is smoothed per channel, cubed and mixed with the
 * depth. The auto-pan replaces only the increment calculation, so both effects share one audio
 * loop.
 */
#include "pellux/effect/Q52600Tremolo.h"

#include <cmath>

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect {

namespace {
constexpr int kDefaults[5] = {72, 63, 1, 0, 33};
constexpr int kMaximum[5] = {127, 127, 4, 127, 127};
constexpr int32_t kPhaseMax = 2147483647;

// Turns 0..127 into a table index from 13 down to 0, mostly in steps of nine values; 45..55 all
// give 8, and 72 gives 6.
int DivisionOf(int value) noexcept {
    if (value <= 44) return 13 - value / 9;
    if (value <= 55) return 8;
    return 7 - (value - 56) / 9;
}
} // namespace

Q52600Tremolo::Q52600Tremolo(float depthGlide, int spreadDefault) noexcept : depthGlide_(depthGlide) {
    // setParameter(0) reaches the virtual rateIncrement, which during base construction is this
    // class's own version. A derived class must therefore call updateRate_ again in its
    // constructor.
    for (int i = 0; i < 5; ++i) setParameter(i, i == 3 ? spreadDefault : kDefaults[i]);
    depth_ = depthTarget_;
}

int32_t Q52600Tremolo::rateIncrement(int value) const noexcept {
    const int d = 127 - value;
    // The cycle length in frames: 2205 at value 127, 11280 at 72 and 50592 at 0.
    const int32_t period = 3 * d * d + 2205;
    return int32_t(uint32_t(2) * uint32_t(kPhaseMax / period));
}

int Q52600Tremolo::setParameter(int index, int value) noexcept {
    if (index < 0 || index > 4) return 0;
    value = std::clamp(value, 0, kMaximum[index]);
    params_[index] = value;
    switch (index) {
    case 0: updateRate_(); break;
    // Stored inverted: a target of 1 means no tremolo.
    case 1: depthTarget_ = 1.0f - float(dsp::Linear7(value)) / 32767.0f; break;
    case 3: offset_ = int32_t(uint32_t(dsp::Linear7(value)) * 65536u); break;
    case 4: coef_ = float(dsp::Square7(value)) / 32767.0f; break;
    default: break;
    }
    return value;
}

void Q52600Tremolo::restart_() noexcept {
    restart_flag_ = true;
    depth_ = depthTarget_;
    sL_ = sR_ = 0.0f;
}

void Q52600Tremolo::reset() noexcept { restart_(); }

float Q52600Tremolo::shape_(int32_t p, int32_t q) const noexcept {
    switch (params_[2]) {
    // The factor is 2^-32, which maps the signed phase to 0..1; phase 0 gives 0.5.
    case 0: return float(p) * 2.3283064e-10f + 0.5f;
    case 1: return dsp::TriangleOf(p);
    case 2: return p > 0 ? 1.0f : 0.0f;
    case 3: return float(q) * 2.3283064e-10f + 0.5f;
    default: return q > 0 ? 1.0f : 0.0f;
    }
}

void Q52600Tremolo::process(float** stereo, unsigned frames, EffectEventList& events) noexcept {
    const float k = dsp::GlideCoefficient(immediate_, depthGlide_);
    for (unsigned i = 0; i < frames; ++i) {
        events.scan(i, [this] { restart_(); });
        depth_ = k * depthTarget_ + (1.0f - k) * depth_;
        if (restart_flag_) {
            restart_flag_ = false;
            // From the top, the first step wraps p_ to the bottom while q_ starts down, so the
            // rising ramp begins near 0 and the falling one near 1.
            p_ = q_ = kPhaseMax;
        }
        p_ = dsp::WrapAdd(p_, inc_);
        q_ = dsp::WrapSub(q_, inc_);
        sL_ = coef_ * shape_(p_, q_) + (1.0f - coef_) * sL_;
        sR_ = coef_ * shape_(dsp::WrapAdd(p_, offset_), dsp::WrapAdd(q_, offset_)) + (1.0f - coef_) * sR_;
        const float gL = 2.0f * sL_ * sL_ * sL_, gR = 2.0f * sR_ * sR_ * sR_;
        const float a = depth_ * depth_;
        // The factor equals 1 - (1 - a)(1 - gL): a = 1 leaves the signal alone, and a = 0.25 with
        // gL = 0.25 gives 0.4375.
        stereo[0][i] *= a + gL - gL * a;
        stereo[1][i] *= a + gR - gR * a;
    }
}

int32_t Q52600Autopan::period() const noexcept {
    return int32_t(float(dsp::kNoteFrames[DivisionOf(params_[0])]) / tempo_);
}

int32_t Q52600Autopan::rateIncrement(int) const noexcept {
    // The tempo reaches the effect clamped to 20..400 BPM; a period below 1 frame never occurs.
    const int32_t p = std::max<int32_t>(1, period());
    // One cycle is 2^32 phase steps: a period of 22050 frames gives 194783. Periods of 1 or 2
    // would exceed int32_t, so the result is capped.
    const double inc = std::floor(2.0 / double(p) * 2147483648.0);
    return inc >= double(kPhaseMax) ? kPhaseMax : int32_t(inc);
}

} // namespace velmar::pellux::effect
