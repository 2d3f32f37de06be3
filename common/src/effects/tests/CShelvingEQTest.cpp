/*
 * Checks the shelving EQ's three coefficients by turning them into the gains of a first-order
 * filter at the two ends of the spectrum. The cases compare those gains with a flat half and with
 * 12 dB shelves, then sweep the settings to check the coefficients' limit.
 */
#include "effects/CShelvingEQ.h"

#include <gtest/gtest.h>

namespace {

// DC and Nyquist gains of y = g (x + a x1) + b y1 from the three coefficients.
struct Gains {
    float dc, nyquist;
};

// At DC successive samples are equal, and at Nyquist they alternate in sign, which flips the signs
// of a and b in the gain formula. p holds the feedback scaled by -512/495 and r holds g less one,
// so both are converted back first.
Gains gains(bool low, int gain, int step) {
    float p, q, r;
    (low ? CShelvingEQ::CalculateLEQCoeffs : CShelvingEQ::CalculateHEQCoeffs)(&p, &q, &r, gain, step);
    const float a = q, b = p * -0.966796875f, g = r + 1.0f;
    return {g * (1.0f + a) / (1.0f - b), g * (1.0f - a) / (1.0f + b)};
}

} // namespace

TEST(CShelvingEQTest, ZeroGainIsAFlatHalf) {
    // Corners below about 160 Hz have |p| clamped, so their feedback falls short of -c.
    for (int step : {12, 17, 22, 28}) {
        for (bool low : {true, false}) {
            float p, q, r;
            (low ? CShelvingEQ::CalculateLEQCoeffs : CShelvingEQ::CalculateHEQCoeffs)(&p, &q, &r, 0, step);
            EXPECT_EQ(q, CShelvingEQ::sm_afFreqTable[step]);
            // Feedback equal to -c puts the pole on the zero, so the two cancel and g = 0.5 is
            // left at both ends.
            EXPECT_NEAR(p * (-495.0f / 512.0f), -CShelvingEQ::sm_afFreqTable[step], 1e-4f);
            EXPECT_NEAR(r + 1.0f, 0.5f, 1e-4f);
            const Gains g = gains(low, 0, step);
            EXPECT_NEAR(g.dc, 0.5f, 1e-3f);
            EXPECT_NEAR(g.nyquist, 0.5f, 1e-3f);
        }
    }
}

TEST(CShelvingEQTest, TwelveDecibelShelvesAt1kHz) {
    // 12 dB is a factor of about 3.981, so the shelf's own end goes from 0.5 to 1.9905 for a boost
    // or 0.1256 for a cut, while the far end stays at 0.5.
    const struct {
        bool low;
        int gain;
        float dc, nyquist;
    } cases[] = {
        {true, 12, 1.0f / (2.0f * 0.251190185546875f), 0.5f},
        {true, -12, 0.12559509277f, 0.5f},
        {false, 12, 0.5f, 1.0f / (2.0f * 0.251190185546875f)},
        {false, -12, 0.5f, 0.12559509277f},
    };
    for (const auto& c : cases) {
        const Gains g = gains(c.low, c.gain, 17);
        EXPECT_NEAR(g.dc, c.dc, 2e-3f) << c.low << " " << c.gain;
        EXPECT_NEAR(g.nyquist, c.nyquist, 2e-3f) << c.low << " " << c.gain;
    }
    EXPECT_NEAR(gains(true, 12, 17).dc, 1.9905f, 2e-3f);
}

TEST(CShelvingEQTest, ResultsAreClampedTo511Over512) {
    float p, q, r;
    CShelvingEQ::CalculateLEQCoeffs(&p, &q, &r, -6, 0); // p = K c is about -1.03
    EXPECT_EQ(p, -0.998046875f);
    CShelvingEQ::CalculateLEQCoeffs(&p, &q, &r, 12, 29);
    EXPECT_EQ(q, 0.998046875f); // the corner 0.99994 itself
    // The absolute value is bounded, so the limit holds on the negative side too.
    for (int gain = -12; gain <= 12; ++gain)
        for (int step = 0; step < 30; ++step)
            for (bool low : {true, false}) {
                (low ? CShelvingEQ::CalculateLEQCoeffs : CShelvingEQ::CalculateHEQCoeffs)(&p, &q, &r, gain,
                                                                                          step);
                for (float v : {p, q, r})
                    EXPECT_LE(std::abs(v), 0.998046875f);
            }
    EXPECT_EQ(&velmar::q9app::CShelvingEQ::CalculateLEQCoeffs, &CShelvingEQ::CalculateLEQCoeffs);
}
