/*
 * Works out equaliser coefficients in two steps: a Beta function turns a frequency into a tangent,
 * and a Coefficients function turns that and a linear gain into one section. Nothing is stored
 * between calls, and a null output is ignored.
 */
#include "fx/CEqualizer.h"

#include <cmath>
#include <numbers>

namespace velmar::q9app {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// b and D of a section at a linear gain: the corner moves for a cut.
struct Corner {
    float b, D;
};

Corner CornerOf(float gain, float beta) noexcept {
    // A cut divides by the gain, so the gain must be above zero: beta 0.1 at gain 0.5 gives b =
    // 0.2 and D = 1 / 1.2.
    const float b = gain >= 1.0f ? beta : beta / gain;
    return {b, 1.0f / (1.0f + b)};
}

} // namespace

float CEqualizer::CalculateLowShelfBeta(float frequency, float sampleRate) noexcept {
    return std::tan(kPi * frequency / sampleRate);
}

float CEqualizer::CalculateHighShelfBeta(float frequency, float sampleRate) noexcept {
    return std::tan(kPi / 2.0f - kPi * frequency / sampleRate);
}

float CEqualizer::CalculatePeakingBeta(float frequency, float q, float* omega, float sampleRate) noexcept {
    const float w = 2.0f * kPi * frequency / sampleRate;
    if (omega)
        *omega = w;
    return std::tan(std::fmin(w / (2.0f * q), kTangentLimit));
}

void CEqualizer::CalculateShelvingCoefficients(float gain, float beta, eEQShelvingType type,
                                               SEQCoefficients* out) noexcept {
    if (!out)
        return;
    const Corner k = CornerOf(gain, beta);
    // Both branches agree at gain 1, where P is 1 and Q equals R, so the section is flat.
    const float P = gain >= 1.0f ? (1.0f + beta * gain) * k.D : (1.0f + beta) * k.D;
    const float Q = gain >= 1.0f ? (1.0f - beta * gain) * k.D : (1.0f - beta) * k.D;
    const float R = (1.0f - k.b) * k.D;
    if (type == kLowShelf)
        *out = {P, -Q, 0.0f, R, 0.0f};
    else
        *out = {P, Q, 0.0f, -R, 0.0f};
}

void CEqualizer::CalculatePeakingCoefficients(float gain, float beta, float omega, SEQCoefficients* out) noexcept {
    if (!out)
        return;
    const Corner k = CornerOf(gain, beta);
    const float P = gain >= 1.0f ? (1.0f + beta * gain) * k.D : (1.0f + beta) * k.D;
    const float Q = gain >= 1.0f ? (1.0f - beta * gain) * k.D : (1.0f - beta) * k.D;
    // The cosine puts the peak at omega, the value CalculatePeakingBeta stored.
    const float C = float(std::cos(double(omega)));
    *out = {P, -2.0f * C * k.D, Q, 2.0f * C * k.D, (k.b - 1.0f) * k.D};
}

} // namespace velmar::q9app
