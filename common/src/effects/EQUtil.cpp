/*
 * Computes equaliser coefficients in two steps: a frequency step does the trigonometry, and a
 * coefficient step combines its result with a linear gain. The results are scaled so that the
 * leading feedback coefficient is 1, and the other feedback terms are negated, so a filter adds
 * them. Nothing is kept between calls. For the peaking, Orfanidis and Tessel forms a gain change
 * can reuse the frequency result, but the variable-slope shelves carry their amplitude in it and
 * need both steps again.
 */
#include "effects/EQUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// 0.475 pi: keeps the tangent finite for very wide bands.
constexpr double kMaxHalfBandwidth = 1.4922565;

// Radians per sample: 12000 Hz at 48000 Hz gives pi / 2.
float angularFrequency(float frequency, float sampleRate) noexcept {
    return static_cast<float>(2.0 * std::numbers::pi * static_cast<double>(frequency) /
                              static_cast<double>(sampleRate));
}

} // namespace

EQUtil::PeakingEQ::FrequencyInfo EQUtil::PeakingEQ::CalculateFrequencyInfo(float frequency, float q,
                                                                           float sampleRate) noexcept {
    const float w = angularFrequency(frequency, sampleRate);
    // With w at pi / 2 and q at 0.5 the half bandwidth would be pi / 2, where the tangent has its
    // pole; the cap holds it at 1.4922565.
    const double halfBandwidth =
        std::min(static_cast<double>(w) / (2.0 * static_cast<double>(q)), kMaxHalfBandwidth);
    return {static_cast<float>(std::tan(halfBandwidth)), std::cos(w)};
}

// Computed in double so that a gain of exactly 1 gives b0 = 1 and b == a to the last bit:
// a band at 0 dB then passes the signal unchanged.
EQUtil::BiquadCoeffs EQUtil::PeakingEQ::CalculateCoeffs(const FrequencyInfo& info, float gain) noexcept {
    const double t = info.t;
    const double c = info.c;
    const double g = gain;
    BiquadCoeffs out;
    // A cut widens the denominator by 1 / g instead of shrinking the numerator, so it exactly
    // mirrors the boost of the inverse gain. With t = 0.1, a gain of 2 gives b0 = 1.2 / 1.1 and
    // 0.5 gives 1.1 / 1.2. The gain has to be above 0, as the cut divides by it.
    if (g >= 1.0) {
        const double k = 1.0 / (1.0 + t);
        out.b0 = static_cast<float>((1.0 + g * t) * k);
        out.b1 = static_cast<float>(-2.0 * c * k);
        out.b2 = static_cast<float>((1.0 - g * t) * k);
        out.negA1 = static_cast<float>(2.0 * c * k);
        out.negA2 = static_cast<float>((t - 1.0) * k);
    } else {
        const double tg = t / g;
        const double k = 1.0 / (1.0 + tg);
        out.b0 = static_cast<float>((1.0 + t) * k);
        out.b1 = static_cast<float>(-2.0 * c * k);
        out.b2 = static_cast<float>((1.0 - t) * k);
        out.negA1 = static_cast<float>(2.0 * c * k);
        out.negA2 = static_cast<float>((tg - 1.0) * k);
    }
    return out;
}

EQUtil::VariableSlopeShelvingEQ::FrequencyInfo
EQUtil::VariableSlopeShelvingEQ::CalculateFrequencyInfo(float frequency, float slope, float amplitude,
                                                        float sampleRate) noexcept {
    const float w = angularFrequency(frequency, sampleRate);
    const float s = std::sin(w);
    const float c = std::cos(w);
    const double a = amplitude;
    // A slope of 1 leaves the root at sqrt(2) for every amplitude. The value under the root must
    // not go negative: amplitude 4 with slope 2 gives 4.25 * -0.5 + 2 = -0.125, and the result is
    // NaN.
    const double alpha = (static_cast<double>(s) / 2.0) *
                         std::sqrt((a + 1.0 / a) * (1.0 / static_cast<double>(slope) - 1.0) + 2.0);
    FrequencyInfo out;
    out.alpha = static_cast<float>(alpha);
    out.beta = 2.0f * std::sqrt(amplitude) * out.alpha;
    out.aMinusOneCos = (amplitude - 1.0f) * c;
    out.aPlusOneCos = (amplitude + 1.0f) * c;
    out.a = amplitude;
    return out;
}

EQUtil::BiquadCoeffs
EQUtil::VariableSlopeLowShelfEQ::CalculateCoeffs(const VariableSlopeShelvingEQ::FrequencyInfo& info,
                                                 float /*gain*/) noexcept {
    // The gain argument is ignored, as the amplitude inside info sets the height. The shelf
    // settles at its square: amplitude 2 gives a gain of 4 at 0 Hz and 1 at half the sample rate.
    const double a = info.a;
    const double beta = info.beta;
    const double amc = info.aMinusOneCos;
    const double apc = info.aPlusOneCos;
    const double a0 = (a + 1.0) + amc + beta;
    BiquadCoeffs out;
    out.b0 = static_cast<float>(a * ((a + 1.0) - amc + beta) / a0);
    out.b1 = static_cast<float>(2.0 * a * ((a - 1.0) - apc) / a0);
    out.b2 = static_cast<float>(a * ((a + 1.0) - amc - beta) / a0);
    out.negA1 = static_cast<float>(2.0 * ((a - 1.0) + apc) / a0);
    out.negA2 = static_cast<float>((beta - (a + 1.0) - amc) / a0);
    return out;
}

EQUtil::BiquadCoeffs
EQUtil::VariableSlopeHighShelfEQ::CalculateCoeffs(const VariableSlopeShelvingEQ::FrequencyInfo& info,
                                                  float /*gain*/) noexcept {
    // The low shelf with the sign of the cosine and of the odd coefficients turned round, which
    // swaps the ends of the spectrum: 1 at 0 Hz, amplitude squared at half the sample rate.
    const double a = info.a;
    const double beta = info.beta;
    const double amc = info.aMinusOneCos;
    const double apc = info.aPlusOneCos;
    const double a0 = (a + 1.0) - amc + beta;
    BiquadCoeffs out;
    out.b0 = static_cast<float>(a * ((a + 1.0) + amc + beta) / a0);
    out.b1 = static_cast<float>(-2.0 * a * ((a - 1.0) + apc) / a0);
    out.b2 = static_cast<float>(a * ((a + 1.0) + amc - beta) / a0);
    out.negA1 = static_cast<float>(2.0 * (apc - (a - 1.0)) / a0);
    out.negA2 = static_cast<float>((amc - (a + 1.0) + beta) / a0);
    return out;
}

float EQUtil::OrfanidisLowShelvingEQ::CalculateFrequencyInfo(float frequency, float sampleRate) noexcept {
    // The frequency has to stay below half the sample rate, where the tangent has its pole.
    return std::tan(float(std::numbers::pi) * frequency / sampleRate);
}

EQUtil::FirstOrderCoeffs EQUtil::OrfanidisLowShelvingEQ::CalculateCoeffs(float t, float g) noexcept {
    // Gives g at 0 Hz and 1 at half the sample rate. Both branches meet at g = 1, and the cut
    // needs g above 0.
    if (g >= 1.0f)
        return {(1.0f + t * g) / (1.0f + t), -(1.0f - t * g) / (1.0f + t), (1.0f - t) / (1.0f + t)};
    const float u = t / g;
    return {(1.0f + t) / (1.0f + u), -(1.0f - t) / (1.0f + u), (1.0f - u) / (1.0f + u)};
}

float EQUtil::OrfanidisHighShelvingEQ::CalculateFrequencyInfo(float frequency, float sampleRate) noexcept {
    // Measures from the top of the spectrum: at 48000 Hz, 6000 here gives the t that 18000 gives
    // for the low shelf. The pole now lies at 0 Hz, so the frequency has to be above that.
    return std::tan(float(std::numbers::pi / 2.0) - float(std::numbers::pi) * frequency / sampleRate);
}

EQUtil::FirstOrderCoeffs EQUtil::OrfanidisHighShelvingEQ::CalculateCoeffs(float t, float g) noexcept {
    if (g >= 1.0f)
        return {(1.0f + t * g) / (1.0f + t), (1.0f - t * g) / (1.0f + t), (t - 1.0f) / (1.0f + t)};
    const float u = t / g;
    return {(1.0f + t) / (1.0f + u), (1.0f - t) / (1.0f + u), (u - 1.0f) / (1.0f + u)};
}

void EQUtil::TesselShelvingEQ::FrequencyInfo::Calculate(float frequency, float sampleRate) noexcept {
    const float w = float(2.0 * std::numbers::pi) * frequency / sampleRate;
    // Runs from -1 at 0 Hz up through 0 at a quarter of the sample rate; 1000 Hz at 48000 Hz gives
    // about -0.877.
    a = (std::sin(w) - 1.0f) / std::cos(w);
}

EQUtil::TesselShelvingEQ::Coeffs EQUtil::TesselShelvingEQ::CalculateCoeffs(const FrequencyInfo& info, float g,
                                                                           bool high) noexcept {
    const float a = info.a;
    // The shape is worked out as a cut, with m at most 1. For a boost the last return swaps
    // numerator and denominator, so 2 exactly undoes 0.5. At g = 1, d is 2 and n is 2a, which
    // gives 1, a and -a: the signal passes unchanged.
    const float m = g <= 1.0f ? g : 1.0f / g;
    const float d = high ? (a + 1.0f) - m * (a - 1.0f) : m * (a + 1.0f) - (a - 1.0f);
    const float n = high ? (a + 1.0f) + m * (a - 1.0f) : m * (a + 1.0f) + (a - 1.0f);
    if (g <= 1.0f)
        return {d / 2.0f, n / 2.0f, -a};
    return {2.0f / d, 2.0f * a / d, -n / d};
}
