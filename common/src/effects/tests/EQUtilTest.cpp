/*
 * Checks equalizer coefficient maths against reference formulas and against properties that follow
 * from the filter type. Each test first builds a frequency info and then passes it to
 * CalculateCoeffs with a gain, so one info can serve several gains. The second-order shelves and
 * the peak are compared coefficient by coefficient with the eqref biquads, and the peak is also
 * judged by its response at chosen frequencies. The first-order shelves are judged by their gains
 * at 0 Hz and at half the rate, where the transfer function shrinks to a plain fraction.
 */
#include "effects/EQUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BiquadReference.h"

namespace {

constexpr float kRate = 44100.0f;

// Converts the result to the reference's Biquad form first, so that both sides use the same fields
// and signs. The tolerance is absolute and the same for all five coefficients, whatever their
// size.
void expectCoeffsNear(const EQUtil::BiquadCoeffs& got, const eqref::Biquad& want, double tol) {
    const eqref::Biquad g = eqref::fromCoeffs(got);
    EXPECT_NEAR(g.b0, want.b0, tol);
    EXPECT_NEAR(g.b1, want.b1, tol);
    EXPECT_NEAR(g.b2, want.b2, tol);
    EXPECT_NEAR(g.a1, want.a1, tol);
    EXPECT_NEAR(g.a2, want.a2, tol);
}

struct ShelfCase {
    float frequency, slope, dB;
};

class ShelfMatchesCookbook : public testing::TestWithParam<ShelfCase> {};

TEST_P(ShelfMatchesCookbook, LowAndHighShelfCoefficients) {
    const auto [f, s, dB] = GetParam();
    // The shelf formulas take the square root of the linear gain, hence 40 and not 20 in the
    // exponent: 12 dB gives about 1.995, while the linear gain would be 3.98.
    const float a = static_cast<float>(std::pow(10.0, dB / 40.0));
    const auto info = EQUtil::VariableSlopeShelvingEQ::CalculateFrequencyInfo(f, s, a, kRate);
    // The gain argument of the coefficient step is ignored: the amplitude travels in the info.
    expectCoeffsNear(EQUtil::VariableSlopeLowShelfEQ::CalculateCoeffs(info, 123.0f),
                     eqref::lowShelf(f, s, dB, kRate), 2e-5);
    expectCoeffsNear(EQUtil::VariableSlopeHighShelfEQ::CalculateCoeffs(info, 123.0f),
                     eqref::highShelf(f, s, dB, kRate), 2e-5);
}

// The cases include a flat shelf at 0 dB, where a is 1, slopes from 0.0034 to 3.4, and frequencies
// from 20 Hz up to 20 kHz, close to half the rate at 22050 Hz.
INSTANTIATE_TEST_SUITE_P(Cases, ShelfMatchesCookbook,
                         testing::Values(ShelfCase{80, 2.55f, 0}, ShelfCase{80, 2.55f, 12},
                                         ShelfCase{250, 1.0f, -15}, ShelfCase{1000, 0.5f, 6},
                                         ShelfCase{5000, 3.4f, 15}, ShelfCase{5000, 3.4f, -15},
                                         ShelfCase{20000, 0.0034f, 9}, ShelfCase{20, 0.1f, -6}));

struct PeakCase {
    float frequency, q, dB;
};

class PeakMatchesCookbook : public testing::TestWithParam<PeakCase> {};

TEST_P(PeakMatchesCookbook, CoefficientsAndResponse) {
    const auto [f, q, dB] = GetParam();
    // The peak takes the full linear gain, so the divisor is 20 here: 6 dB gives about 1.995. The
    // shelf test above passes the square root instead.
    const float g = static_cast<float>(std::pow(10.0, dB / 20.0));
    const auto info = EQUtil::PeakingEQ::CalculateFrequencyInfo(f, q, kRate);
    const auto coeffs = EQUtil::PeakingEQ::CalculateCoeffs(info, g);
    expectCoeffsNear(coeffs, eqref::peaking(f, q, dB, kRate), 2e-5);

    // The full gain at the centre, unity at DC and at Nyquist.
    const eqref::Biquad got = eqref::fromCoeffs(coeffs);
    // The tolerance scales with the gain: at 15 dB, g is 5.62 and an error of 0.0056 passes, while
    // at -15 dB just 0.00018 does.
    EXPECT_NEAR(eqref::magnitude(got, eqref::omega(f, kRate)), g, 1e-3 * g);
    // The cosine is single precision, so the DC gain of a very low band is only as exact as
    // 1 - cos w can be resolved.
    const double w = eqref::omega(f, kRate);
    // At 20 Hz, w is about 0.00285 and 1 - cos w about 4.1e-6, so the tolerance grows to roughly
    // 0.025. At 1000 Hz the added term is near 1e-5 and the fixed 1e-4 dominates.
    EXPECT_NEAR(eqref::magnitude(got, 0.0), 1.0, 1e-4 + 1e-7 / (1.0 - std::cos(w)));
    EXPECT_NEAR(eqref::magnitude(got, std::numbers::pi), 1.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, PeakMatchesCookbook,
                         testing::Values(PeakCase{250, 0.707f, 6}, PeakCase{250, 0.707f, -6},
                                         PeakCase{1000, 1, 15}, PeakCase{1000, 1, -15}, PeakCase{80, 75, 9},
                                         PeakCase{5000, 100, -12}, PeakCase{12000, 0.3f, 3},
                                         PeakCase{20, 0.1f, -3}));

// Multiplies the responses for gains 4 and 1/4 made from the same info. Points beside the 1500 Hz
// centre matter as much as the centre: if the bandwidth changed between boost and cut, the product
// would leave 1 on the slopes first. Taking the magnitude leaves phase unchecked.
TEST(PeakingEQ, CutIsTheExactInverseOfTheBoost) {
    const auto info = EQUtil::PeakingEQ::CalculateFrequencyInfo(1500.0f, 2.0f, kRate);
    const float g = 4.0f;
    const eqref::Biquad boost = eqref::fromCoeffs(EQUtil::PeakingEQ::CalculateCoeffs(info, g));
    const eqref::Biquad cut = eqref::fromCoeffs(EQUtil::PeakingEQ::CalculateCoeffs(info, 1.0f / g));
    for (double hz : {30.0, 700.0, 1500.0, 3000.0, 15000.0}) {
        const double w = eqref::omega(hz, kRate);
        EXPECT_NEAR(std::abs(eqref::response(boost, w) * eqref::response(cut, w)), 1.0, 1e-5) << hz;
    }
}

TEST(PeakingEQ, WideBandAtHighFrequencyHitsTheTangentLimit) {
    const auto info = EQUtil::PeakingEQ::CalculateFrequencyInfo(20000.0f, 0.1f, kRate);
    // The limit angle 0.475 pi lies just below pi/2, where the tangent has its pole, and gives a t
    // of about 12.7.
    EXPECT_NEAR(info.t, std::tan(0.475 * std::numbers::pi), 1e-3);
    for (float g : {0.1778f, 1.0f, 5.6234f}) {
        const auto c = EQUtil::PeakingEQ::CalculateCoeffs(info, g);
        for (float v : {c.b0, c.b1, c.b2, c.negA1, c.negA2})
            EXPECT_TRUE(std::isfinite(v));
        // Poles stay inside the unit circle.
        EXPECT_LT(std::abs(c.negA2), 1.0f);
    }
}

// The comparisons are exact on purpose. Numerator and denominator must round to the same floats,
// so that they cancel and a band at unity gain leaves the signal unaltered.
TEST(EQUtil, UnityGainGivesIdenticalNumeratorAndDenominator) {
    const auto peak = EQUtil::PeakingEQ::CalculateCoeffs(
        EQUtil::PeakingEQ::CalculateFrequencyInfo(300.0f, 0.707f, kRate), 1.0f);
    // The shelf's amplitude of 1 is set here, in the info; the 1.0f given to the shelf
    // CalculateCoeffs calls below has no influence.
    const auto shelfInfo = EQUtil::VariableSlopeShelvingEQ::CalculateFrequencyInfo(300.0f, 1.0f, 1.0f, kRate);
    for (const auto& c : {peak, EQUtil::VariableSlopeLowShelfEQ::CalculateCoeffs(shelfInfo, 1.0f),
                          EQUtil::VariableSlopeHighShelfEQ::CalculateCoeffs(shelfInfo, 1.0f)}) {
        EXPECT_EQ(c.b0, 1.0f);
        EXPECT_EQ(c.b1, -c.negA1);
        EXPECT_EQ(c.b2, -c.negA2);
    }
}

} // namespace

namespace {

// The gain of a first-order section y = b0 x + b1 x1 + a1 y1 at 0 Hz and half the rate.
std::pair<float, float> firstOrderEnds(float b0, float b1, float a1) {
    // At 0 Hz the delayed samples equal the current ones, and at half the rate they have the
    // opposite sign, which flips b1 and a1. The feedback term is added in the section, so it is
    // subtracted in the denominator. An a1 of 1 or -1 would divide by zero.
    return {(b0 + b1) / (1.0f - a1), (b0 - b1) / (1.0f + a1)};
}

} // namespace

TEST(EQUtilFirstOrderShelves, OrfanidisShelvesReachTheirGainsAtTheEndsAndCutInvertsBoost) {
    const float fs = 44100.0f;
    // The gains 0.25 and 4 are reciprocals, so passing the end checks for both also shows that cut
    // times boost is 1 at each end, within tolerance.
    for (float g : {0.25f, 1.0f, 4.0f}) {
        const auto low = EQUtil::OrfanidisLowShelvingEQ::CalculateCoeffs(
            EQUtil::OrfanidisLowShelvingEQ::CalculateFrequencyInfo(500.0f, fs), g);
        const auto [lowDc, lowTop] = firstOrderEnds(low.b0, low.b1, low.a1);
        EXPECT_NEAR(lowDc, g, 1e-4f * g) << g;
        EXPECT_NEAR(lowTop, 1.0f, 1e-4f) << g;
        const auto high = EQUtil::OrfanidisHighShelvingEQ::CalculateCoeffs(
            EQUtil::OrfanidisHighShelvingEQ::CalculateFrequencyInfo(1500.0f, fs), g);
        const auto [highDc, highTop] = firstOrderEnds(high.b0, high.b1, high.a1);
        EXPECT_NEAR(highDc, 1.0f, 1e-4f) << g;
        EXPECT_NEAR(highTop, g, 1e-4f * g) << g;
    }
}

TEST(EQUtilFirstOrderShelves, TesselShelfPassesAtUnityAndItsBoostIsTheInverseOfItsCut) {
    EQUtil::TesselShelvingEQ::FrequencyInfo info;
    // Calculate fills the info in place and has to run before CalculateCoeffs reads it.
    info.Calculate(500.0f, 44100.0f);
    for (bool high : {false, true}) {
        const auto pass = EQUtil::TesselShelvingEQ::CalculateCoeffs(info, 1.0f, high);
        EXPECT_FLOAT_EQ(pass.c0, 1.0f);
        // With c1 equal to a and c2 equal to -a, the zero cancels the pole: firstOrderEnds would
        // give (1 + a) / (1 + a) and (1 - a) / (1 - a), both 1.
        EXPECT_FLOAT_EQ(pass.c1, info.a);
        EXPECT_FLOAT_EQ(pass.c2, -info.a);
        const auto cut = EQUtil::TesselShelvingEQ::CalculateCoeffs(info, 0.5f, high);
        const auto boost = EQUtil::TesselShelvingEQ::CalculateCoeffs(info, 2.0f, high);
        const auto [cutDc, cutTop] = firstOrderEnds(cut.c0, cut.c1, cut.c2);
        const auto [boostDc, boostTop] = firstOrderEnds(boost.c0, boost.c1, boost.c2);
        // The flag decides which end is shelved. A high shelf must show 0.5 at the top and 1 at 0
        // Hz, and a low shelf the reverse.
        EXPECT_NEAR(high ? cutTop : cutDc, 0.5f, 1e-4f) << high;
        EXPECT_NEAR(high ? cutDc : cutTop, 1.0f, 1e-4f) << high;
        EXPECT_NEAR(cutDc * boostDc, 1.0f, 1e-4f) << high;
        EXPECT_NEAR(cutTop * boostTop, 1.0f, 1e-4f) << high;
    }
}

TEST(EQUtilFirstOrderShelves, PeakingAtZeroDecibelsIsUnityAndTheTangentIsBounded) {
    const auto info = EQUtil::PeakingEQ::CalculateFrequencyInfo(20000.0f, 0.5f, 44100.0f);
    // 1.4922565 is 0.475 pi, so a Q of 0.5 at 20 kHz meets the same tangent limit as the Q of 0.1
    // tested earlier.
    EXPECT_NEAR(info.t, std::tan(1.4922565f), 1e-2f);
    const auto unity = EQUtil::PeakingEQ::CalculateCoeffs(
        EQUtil::PeakingEQ::CalculateFrequencyInfo(1000.0f, 1.0f, 44100.0f), 1.0f);
    // b equals the negated a part: the section passes every frequency.
    EXPECT_FLOAT_EQ(unity.b0, 1.0f);
    EXPECT_NEAR(unity.b1, -unity.negA1, 1e-6f);
    EXPECT_NEAR(unity.b2, -unity.negA2, 1e-6f);
}
