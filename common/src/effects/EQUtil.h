// Coefficient calculators for second-order EQ sections. Each filter type is split into a
// frequency step (frequency, sample rate, bandwidth or slope) and a coefficient step (gain),
// so a gain change does not repeat the trigonometry.
#pragma once

struct EQUtil {
    // Normalised to a0 = 1, feedback coefficients stored negated:
    // y = b0*x[n] + b1*x[n-1] + b2*x[n-2] + negA1*y[n-1] + negA2*y[n-2].
    struct BiquadCoeffs {
        float b0 = 1.0f;
        float b1 = 0.0f;
        float b2 = 0.0f;
        float negA1 = 0.0f;
        float negA2 = 0.0f;
    };

    // Constant-Q peaking band; a cut by G is the exact inverse of a boost by 1/G.
    struct PeakingEQ {
        struct FrequencyInfo {
            float t = 0.0f; // tangent of the half-bandwidth angle
            float c = 1.0f; // cosine of the centre angle
        };

        static FrequencyInfo CalculateFrequencyInfo(float frequency, float q, float sampleRate) noexcept;
        // gain is a linear amplitude, 1 = 0 dB.
        static BiquadCoeffs CalculateCoeffs(const FrequencyInfo& info, float gain) noexcept;
    };

    // Frequency step shared by the low and high shelves.
    struct VariableSlopeShelvingEQ {
        struct FrequencyInfo {
            float alpha = 0.0f;
            float beta = 0.0f;         // 2 * sqrt(A) * alpha
            float aMinusOneCos = 0.0f; // (A - 1) * cos w
            float aPlusOneCos = 0.0f;  // (A + 1) * cos w
            float a = 1.0f;            // shelf amplitude, 10^(dB/40)
        };

        static FrequencyInfo CalculateFrequencyInfo(float frequency, float slope, float amplitude,
                                                    float sampleRate) noexcept;
    };

    // The amplitude comes from the frequency info; the gain argument is not used.
    struct VariableSlopeLowShelfEQ {
        static BiquadCoeffs CalculateCoeffs(const VariableSlopeShelvingEQ::FrequencyInfo& info,
                                            float gain) noexcept;
    };

    struct VariableSlopeHighShelfEQ {
        static BiquadCoeffs CalculateCoeffs(const VariableSlopeShelvingEQ::FrequencyInfo& info,
                                            float gain) noexcept;
    };

    // First-order shelves, y = b0*x[n] + b1*x[n-1] + a1*y[n-1]; a cut by g is the inverse
    // of a boost by 1/g.
    struct FirstOrderCoeffs {
        float b0 = 1.0f;
        float b1 = 0.0f;
        float a1 = 0.0f;
    };
    // Gain g at 0 Hz and 1 at half the rate; the info is t = tan(pi f / fs).
    struct OrfanidisLowShelvingEQ {
        static float CalculateFrequencyInfo(float frequency, float sampleRate) noexcept;
        static FirstOrderCoeffs CalculateCoeffs(float t, float gain) noexcept;
    };
    // 1 at 0 Hz and gain g at half the rate; the info is t = tan(pi/2 - pi f / fs).
    struct OrfanidisHighShelvingEQ {
        static float CalculateFrequencyInfo(float frequency, float sampleRate) noexcept;
        static FirstOrderCoeffs CalculateCoeffs(float t, float gain) noexcept;
    };
    // First-order shelf y = c0*x[n] + c1*x[n-1] + c2*y[n-1] from one allpass coefficient.
    struct TesselShelvingEQ {
        struct FrequencyInfo {
            float a = 0.0f;
            void Calculate(float frequency, float sampleRate) noexcept;
        };
        struct Coeffs {
            float c0 = 1.0f, c1 = 0.0f, c2 = 0.0f;
        };
        static Coeffs CalculateCoeffs(const FrequencyInfo& info, float gain, bool high) noexcept;
    };
};
