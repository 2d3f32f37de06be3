#pragma once

// Coefficients of first- and second-order equaliser sections from a frequency and the
// sample rate: the shelving and peaking sections the compressor's equaliser runs.

namespace velmar::q9app {

// Applied as y[n] = k0 x[n] + k1 x[n-1] + k2 x[n-2] + k3 y[n-1] + k4 y[n-2].
struct SEQCoefficients {
    float k0, k1, k2, k3, k4;
};

enum eEQShelvingType { kLowShelf = 0, kHighShelf = 1 };

class CEqualizer {
public:
    // tan(pi f / rate)
    static float CalculateLowShelfBeta(float frequency, float sampleRate) noexcept;
    // tan(pi / 2 - pi f / rate)
    static float CalculateHighShelfBeta(float frequency, float sampleRate) noexcept;
    // Stores omega = 2 pi f / rate; the tangent's argument is limited to 0.95 pi / 2.
    static float CalculatePeakingBeta(float frequency, float q, float* omega, float sampleRate) noexcept;
    // gain linear; a gain of 1 is flat.
    static void CalculateShelvingCoefficients(float gain, float beta, eEQShelvingType type,
                                              SEQCoefficients* out) noexcept;
    static void CalculatePeakingCoefficients(float gain, float beta, float omega, SEQCoefficients* out) noexcept;

    // The largest tangent argument of the peaking and band sections.
    static constexpr float kTangentLimit = 1.4922565f;
};

} // namespace velmar::q9app
