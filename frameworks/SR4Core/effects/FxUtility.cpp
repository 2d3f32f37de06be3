/*
 * Stateless conversions that callers combine freely. The equalizer works in two stages: a beta
 * function turns a frequency into a tangent, then a coefficient function joins it with a linear
 * gain. The sidechain filters do both at once, and their feedback terms carry the sign for being
 * added.
 */
#include "effects/FxUtility.h"

#include <algorithm>
#include <cmath>

namespace Q7240 {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
// Just below pi/2, so the tangent of a very wide band stops near 12.7 instead of running to
// infinity or turning negative.
constexpr float kAngleCap = 1.4922565f;

// Needs n of at least 1, since std::clamp requires ordered bounds.
int clampStep(long long step, int n) noexcept {
    return int(std::clamp<long long>(step, 0, n - 1));
}

// Converting a NaN or an out-of-range float to an integer is undefined, so NaN becomes 0 and large
// values are limited first.
long long truncated(float v) noexcept {
    if (!(v == v))
        return 0;
    return (long long)std::clamp(v, -2.0e9f, 2.0e9f);
}
} // namespace

// Splits 0..1 into n equal bins: with n = 4, 0.5 gives step 2, and 1.0 would give 4 but is held at
// 3.
int CParameter::Quantize(float x, int n, int offset) noexcept {
    return offset + clampStep(truncated(float(n) * x), n);
}

// Bin edges lie slightly higher than in Quantize: with n = 4, x = 0.25 gives 0.875 and so step 0,
// where Quantize gives 1.
int CParameter::QuantizeToInt(float x, int n, int offset) noexcept {
    return offset + clampStep(truncated(float(n) * x - 1.0f / (2.0f * float(n))), n);
}

float CParameter::RegulateFromInt(int v, int n, int offset) noexcept {
    // A single step has no span, and n - 1 would divide by zero.
    if (n <= 1)
        return 0.0f;
    return float(std::clamp(v - offset, 0, n - 1)) / float(n - 1);
}

// The segments meet at 100, 160 and 210 with 2, 5 and 10, so the curve has no jumps while its
// slope grows.
float CTaper::LFOFreq1Taper(float x) noexcept {
    if (x < 100.0f)
        return 0.02f * x;
    if (x < 160.0f)
        return 2.0f + 0.05f * (x - 100.0f);
    if (x < 210.0f)
        return 5.0f + 0.1f * (x - 160.0f);
    return 10.0f + 0.5f * (x - 210.0f);
}

// Equals LFOFreq1Taper at twice the magnitude, with the sign put back: -65 gives -3.5, as 130
// gives 3.5 there.
float CTaper::LFOFreq1DModAmountTaper(float x) noexcept {
    const float a = std::fabs(x);
    float r;
    if (a < 50.0f)
        r = 0.04f * a;
    else if (a < 80.0f)
        r = 2.0f + 0.1f * (a - 50.0f);
    else if (a < 105.0f)
        r = 5.0f + 0.2f * (a - 80.0f);
    else
        r = 10.0f + (a - 105.0f);
    return x < 0.0f ? -r : r;
}

// The reciprocal of the result grows by 0.1 per unit up to 10 at x = 90, then by 1 per unit from
// 11 at 91 to 50 at 130; from 131 on the result is exactly 0. Inputs must stay above -10.
float CTaper::PiecewiseLinear1Taper(float x) noexcept {
    if (x < 91.0f)
        return 10.0f / (x + 10.0f);
    if (x < 131.0f)
        return 1.0f / (x - 80.0f);
    return 0.0f;
}

float CTaper::DelayTime1Taper(float x) noexcept {
    return x < 100.0f ? 0.1f * x : 10.0f + (x - 100.0f);
}

float CEqualizer::CalculateLowShelfBeta(float f, float fs) noexcept {
    return std::tan((kTwoPi / fs) * f * 0.5f);
}

// The angle is mirrored to pi - w, which yields the reciprocal of the low shelf tangent and lets
// both shelves share one coefficient formula.
float CEqualizer::CalculateHighShelfBeta(float f, float fs) noexcept {
    return std::tan(((-kTwoPi / fs) * f + kPi) * 0.5f);
}

float CEqualizer::CalculatePeakingBeta(float f, float q, float* omega, float fs) noexcept {
    const float w = (kTwoPi / fs) * f;
    if (omega)
        *omega = w;
    return std::tan(std::min(w / (2.0f * q), kAngleCap));
}

// Dividing beta by g for cuts makes a cut the exact inverse of the boost by 1/g, so g must be
// above zero. Only the signs of b1 and a1 decide which end of the spectrum gets the gain.
void CEqualizer::CalculateShelvingCoefficients(float g, float beta, int type, SEQCoefficients* c) noexcept {
    if (g >= 1.0f) {
        const float n = 1.0f / (1.0f + beta);
        c->b0 = (1.0f + g * beta) * n;
        c->b1 = (1.0f - g * beta) * n;
        c->a1 = (1.0f - beta) * n;
    } else {
        const float n = 1.0f / (1.0f + beta / g);
        c->b0 = (1.0f + beta) * n;
        c->b1 = (1.0f - beta) * n;
        c->a1 = (1.0f - beta / g) * n;
    }
    if (type == kLowShelf)
        c->b1 = -c->b1;
    else
        c->a1 = -c->a1;
    c->b2 = 0.0f;
    c->a2 = 0.0f;
}

// The gain is g at w and 1 at both ends of the spectrum. As with the shelves, a cut mirrors the
// boost by 1/g.
void CEqualizer::CalculatePeakingCoefficients(float g, float t, float w, SEQCoefficients* c) noexcept {
    float n;
    if (g >= 1.0f) {
        n = 1.0f / (1.0f + t);
        c->b0 = (1.0f + g * t) * n;
        c->b2 = (1.0f - g * t) * n;
        c->a2 = -(1.0f - t) * n;
    } else {
        n = 1.0f / (1.0f + t / g);
        c->b0 = (1.0f + t) * n;
        c->b2 = (1.0f - t) * n;
        c->a2 = -(1.0f - t / g) * n;
    }
    c->b1 = -2.0f * std::cos(w) * n;
    c->a1 = 2.0f * std::cos(w) * n;
}

// First-order section scaled by (1 - a) / 2, giving unity gain at 0 Hz and a zero at half the
// sample rate.
void CSidechainEQ::CalculateLowPassCoefficients(float f, SEQCoefficients* c, float fs) noexcept {
    const float t = float(std::tan(double(2.0f * f * kPi / fs * 0.5f)));
    const float a = (1.0f - t) / (1.0f + t);
    c->b0 = c->b1 = (1.0f - a) / 2.0f;
    c->b2 = 0.0f;
    c->a1 = a;
    c->a2 = 0.0f;
}

void CSidechainEQ::CalculateHighPassCoefficients(float f, SEQCoefficients* c, float fs) noexcept {
    const float t = float(std::tan(double(2.0f * f * kPi / fs * 0.5f)));
    const float a = (1.0f - t) / (1.0f + t);
    c->b0 = (1.0f + a) / 2.0f;
    c->b1 = -(1.0f + a) / 2.0f;
    c->b2 = 0.0f;
    c->a1 = a;
    c->a2 = 0.0f;
}

// b1 = 0 with opposite b0 and b2 blocks both ends of the spectrum, and the gain at f is 1.
void CSidechainEQ::CalculateBandPassCoefficients(float f, float q, SEQCoefficients* c, float fs) noexcept {
    const float w = (kTwoPi / fs) * f;
    const float t = std::tan(std::min(w / (2.0f * q), kAngleCap));
    const float n = 1.0f / (1.0f + t);
    c->b0 = 1.0f - n;
    c->b1 = 0.0f;
    c->b2 = -(1.0f - n);
    c->a1 = float(2.0 * n * std::cos(double(w)));
    c->a2 = 1.0f - 2.0f * n;
}

// Shares its poles with the band-pass; for equal f and q the two outputs add up to the input.
void CSidechainEQ::CalculateBandRejectCoefficients(float f, float q, SEQCoefficients* c, float fs) noexcept {
    const float w = (kTwoPi / fs) * f;
    const float t = std::tan(std::min(w / (2.0f * q), kAngleCap));
    const float n = 1.0f / (1.0f + t);
    const float cw = float(std::cos(double(w)));
    c->b0 = n;
    c->b1 = -2.0f * cw * n;
    c->b2 = n;
    c->a1 = 2.0f * n * cw;
    c->a2 = 1.0f - 2.0f * n;
}

const float CTempo::sNoteDivTable[10] = {8.0f, 6.0f, 4.0f, 3.0f, 2.0f, 1.5f, 1.0f, 0.75f, 0.5f, 0.25f};

// Table entries count notes per beat: at 120 BPM and scale 1, index 6 gives 0.5 and index 4 gives
// 0.25. A bpm of 0 divides by zero.
float CTempo::ConvertBPMToTime(float bpm, int noteLength, float scale) noexcept {
    return scale * 60.0f / (sNoteDivTable[std::clamp(noteLength, 0, 9)] * bpm);
}

// Reciprocal of ConvertBPMToTime for the same arguments: 120 BPM at index 6 and scale 1 gives 2.
float CEffectBPM::ConvertBPMToFreq(float bpm, int noteLength, float scale) noexcept {
    return CTempo::sNoteDivTable[std::clamp(noteLength, 0, 9)] * bpm / (scale * 60.0f);
}

} // namespace Q7240
