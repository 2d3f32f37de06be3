/*
 * Computes filter coefficients without keeping any state: each method writes three input taps,
 * then two feedback terms that the filter adds. Low- and high-pass share one pole, band-pass and
 * band-reject share one pole pair. At equal settings each pair therefore sums to the unchanged
 * input, which holds only while both sides use the same helper. A null out writes nothing.
 */
#include "fx/CSidechainEQ.h"

#include <cmath>
#include <numbers>

namespace velmar::q9app {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The all-pass coefficient of the first-order sections.
float PoleOf(float frequency, float sampleRate) noexcept {
    // At a quarter of the sample rate the tangent is 1 and the pole 0, so the low-pass becomes the
    // plain average {0.5, 0.5, 0, 0, 0}.
    const float t = std::tan(kPi * frequency / sampleRate);
    return (1.0f - t) / (1.0f + t);
}

// omega, 1 / (1 + t) and the cosine (in double precision) of the band sections.
struct Band {
    float c, cosine;
};

Band BandOf(float frequency, float q, float sampleRate) noexcept {
    const float omega = 2.0f * kPi * frequency / sampleRate;
    // The argument grows as q falls: at a quarter of the rate with q 0.5 it is already pi / 2,
    // where the tangent has its pole, hence the cap.
    const float t = std::tan(std::fmin(omega / (2.0f * q), CEqualizer::kTangentLimit));
    return {1.0f / (1.0f + t), float(std::cos(double(omega)))};
}

} // namespace

void CSidechainEQ::CalculateLowPassCoefficients(float frequency, SEQCoefficients* out, float sampleRate) noexcept {
    if (!out)
        return;
    const float a = PoleOf(frequency, sampleRate);
    *out = {(1.0f - a) / 2.0f, (1.0f - a) / 2.0f, 0.0f, a, 0.0f};
}

void CSidechainEQ::CalculateHighPassCoefficients(float frequency, SEQCoefficients* out, float sampleRate) noexcept {
    if (!out)
        return;
    const float a = PoleOf(frequency, sampleRate);
    *out = {(1.0f + a) / 2.0f, -(1.0f + a) / 2.0f, 0.0f, a, 0.0f};
}

void CSidechainEQ::CalculateBandPassCoefficients(float frequency, float q, SEQCoefficients* out,
                                                 float sampleRate) noexcept {
    if (!out)
        return;
    const Band b = BandOf(frequency, q, sampleRate);
    *out = {1.0f - b.c, 0.0f, -(1.0f - b.c), 2.0f * b.c * b.cosine, 1.0f - 2.0f * b.c};
}

void CSidechainEQ::CalculateBandRejectCoefficients(float frequency, float q, SEQCoefficients* out,
                                                   float sampleRate) noexcept {
    if (!out)
        return;
    const Band b = BandOf(frequency, q, sampleRate);
    *out = {b.c, -2.0f * b.c * b.cosine, b.c, 2.0f * b.c * b.cosine, 1.0f - 2.0f * b.c};
}

} // namespace velmar::q9app
