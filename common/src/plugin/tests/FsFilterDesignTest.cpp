/*
 * Checks the parts of the converter one at a time: the Kaiser window, the windowless sinc taps,
 * and the interpolator that streams samples through a filter built from such settings. Expected
 * values are closed-form numbers or symmetries, not recorded output. Setters must take effect in
 * the order the tests use, since getters are read straight after them and derived values have to
 * be current. The interpolator keeps its history between calls, so block sequences use one object
 * while separate cases build new ones.
 */
#include "plugin/CFsConverterWrapper.h"
#include "plugin/CFsCwInterpolation.h"
#include "plugin/CKaiserWindowCoeffs.h"
#include "plugin/COversamplingFilterCoeffs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace SorvikiOS::AUv3;

TEST(KaiserWindowTest, DefaultsAreTheEightyDecibelWindowOfFortyEightTaps) {
    CKaiserWindowCoeffs window;
    EXPECT_EQ(window.GetFilterLength(), 48u);
    EXPECT_DOUBLE_EQ(window.GetBeta(), 7.85726);
    EXPECT_DOUBLE_EQ(window.GetInverseI0OfBeta(), 0.002672620818820172);

    // Recomputing from the same settings reproduces the stored factor.
    window.SetSideLobeAttenuation(80.0);
    // The tolerance is about twenty steps of a double at this size, so the recomputed factor may
    // differ from the stored one by rounding only.
    EXPECT_NEAR(window.GetInverseI0OfBeta(), 0.002672620818820172, 1e-17);
}

TEST(KaiserWindowTest, BetaFollowsTheAttenuationInEachRange) {
    struct Case {
        double attenuation;
        double beta;
    };
    // From 50 dB up beta is linear: 0.1102 * (85 - 8.7) = 8.40826. The value 50 itself belongs to
    // that range and gives 4.55126, where the middle formula would give about 4.5335. The middle
    // range works on the distance from 21, so 30 dB enters it as 9. At 21 dB and below beta is 0.
    const Case cases[] = {
        {85.0, 8.40826}, {100.0, 10.06126},
        {50.0, 4.55126}, {30.0, 0.5842 * std::pow(9.0, 0.4) + 0.07886 * 9.0},
        {21.0, 0.0},     {0.0, 0.0},
    };
    for (const Case& c : cases) {
        CKaiserWindowCoeffs window;
        window.SetSideLobeAttenuation(c.attenuation);
        EXPECT_NEAR(window.GetBeta(), c.beta, 1e-12) << c.attenuation << " dB";
    }
}

TEST(KaiserWindowTest, WindowIsSymmetricWithUnitCentreAndZeroOutside) {
    CKaiserWindowCoeffs window;
    window.SetSideLobeAttenuation(85.0);
    // An odd length has a true centre tap, 192 of 0 to 384, which the symmetry check below mirrors
    // around.
    window.SetFilterLength(385);
    EXPECT_NEAR(window.GetFilterCoeff(192), 1.0, 1e-12);
    // The edges sit at r = ±1, where the window is I0(0) / I0(beta).
    EXPECT_DOUBLE_EQ(window.GetFilterCoeff(0), window.GetInverseI0OfBeta());
    for (int k = 0; k < 192; ++k) {
        EXPECT_DOUBLE_EQ(window.GetFilterCoeff(k), window.GetFilterCoeff(384 - k));
        EXPECT_LT(window.GetFilterCoeff(k), window.GetFilterCoeff(k + 1));
    }
    EXPECT_EQ(window.GetFilterCoeff(385), 0.0);
    EXPECT_EQ(window.GetFilterCoeff(-1), 0.0);

    // With no series terms I0 counts as 1 for any argument, so the factor is 1 and the window
    // becomes flat.
    window.SetBesselFunctionLength(0);
    EXPECT_EQ(window.GetInverseI0OfBeta(), 1.0);
    EXPECT_EQ(window.GetFilterCoeff(3), 1.0);
}

TEST(KaiserWindowTest, OneTapAndEmptyFiltersAreDefined) {
    CKaiserWindowCoeffs window;
    // A single tap is its own centre, at distance 0 from a half length of 0, so its value of 1 has
    // to be defined and cannot come from that division.
    window.SetFilterLength(1);
    EXPECT_NEAR(window.GetFilterCoeff(0), 1.0, 1e-12);
    window.SetFilterLength(0);
    EXPECT_EQ(window.GetFilterCoeff(0), 0.0);
}

TEST(OversamplingFilterCoeffsTest, SincCrossesZeroEveryDesignRateOverTwiceTheCutoff) {
    // 44,100 Hz × 16 with a 22,050 Hz cut-off: zero crossings every 16 taps around tap 192.
    COversamplingFilterCoeffs coeffs;
    coeffs.SetSampleRate(44100);
    coeffs.SetOversamplingRate(16);
    coeffs.SetFilterLength(385);
    coeffs.SetCutoffFreq(22050);
    coeffs.SetGain(0.0);
    // The getter returns the design rate, 44100 * 16 = 705600, and not the rate that was set.
    // Divided by twice the cut-off, 44100, it gives the 16 taps between zeros.
    EXPECT_EQ(coeffs.GetSampleRate(), 705600);
    EXPECT_DOUBLE_EQ(coeffs.GetFilterCoeff(192), 1.0);
    // Twelve steps of 16 reach taps 0 and 384, the two ends of the filter.
    for (int m = 1; m <= 12; ++m) {
        EXPECT_NEAR(coeffs.GetFilterCoeff(192 + 16 * m), 0.0, 1e-15);
        EXPECT_NEAR(coeffs.GetFilterCoeff(192 - 16 * m), 0.0, 1e-15);
    }
    EXPECT_GT(coeffs.GetFilterCoeff(200), 0.5);
    EXPECT_EQ(coeffs.GetFilterCoeff(385), 0.0);
    // The centre tap in source samples: 192 / 16 = 12.
    EXPECT_EQ(coeffs.GetDelayOffsetInputSamples(), 12u);

    // The gain is in decibels: about 6.02 dB doubles the taps, and the 0 dB set earlier is a
    // factor of 1.
    coeffs.SetGain(20.0 * std::log10(2.0));
    EXPECT_NEAR(coeffs.GetFilterCoeff(192), 2.0, 1e-12);
}

TEST(OversamplingFilterCoeffsTest, DegenerateRatesGiveFiniteTaps) {
    COversamplingFilterCoeffs coeffs;
    coeffs.SetFilterLength(33);
    coeffs.SetCutoffFreq(20000);
    // An oversampling of 0 is taken as 1, so the delay stays finite: the centre of 33 taps, 16,
    // divided by 1.
    coeffs.SetOversamplingRate(0);
    EXPECT_EQ(coeffs.GetOversamplingRate(), 1.0);
    EXPECT_EQ(coeffs.GetDelayOffsetInputSamples(), 16u);
    // With no design rate there is no sinc to place, and the taps have to be 0 and not NaN.
    coeffs.SetSampleRate(0);
    for (int k = 0; k < 33; ++k)
        EXPECT_EQ(coeffs.GetFilterCoeff(k), 0.0) << k;
}

namespace {

// Streams a constant through one interpolator in blocks and returns the outputs.
std::vector<float> convertConstant(CFsCwInterpolation& interp, float value, unsigned int blocks,
                                   unsigned int blockFrames, std::vector<unsigned int>* counts = nullptr) {
    std::vector<float> in(blockFrames, value);
    // Room for sixteen outputs per input plus a margin. A conversion that raises the rate further
    // than that would need a larger buffer.
    std::vector<float> out(blockFrames * 16 + 16);
    float* ins[1] = {in.data()};
    float* outs[1] = {out.data()};
    std::vector<float> all;
    for (unsigned int b = 0; b < blocks; ++b) {
        const unsigned int n = interp.Process(ins, outs, blockFrames);
        // Process reports how many frames it wrote, and that number varies from block to block, so
        // only that part of the buffer is taken over.
        all.insert(all.end(), out.begin(), out.begin() + n);
        if (counts)
            counts->push_back(n);
    }
    return all;
}

} // namespace

TEST(FsCwInterpolationTest, EveryStageDesignPassesDcAtUnityGainAndKeepsTheRate) {
    struct Case {
        int source;
        int destination;
        unsigned int tapsPerPhase;
    };
    const Case cases[] = {
        {44100, 48000, 24}, {48000, 44100, 24},  {44100, 22050, 24},   {96000, 44100, 48},
        {88200, 96000, 24}, {192000, 44100, 96}, {192000, 176400, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.destination));
        const CFsStageDesign d = CFsConverterWrapper::stageDesign(c.source, c.destination);
        CFsCwInterpolation interp(1);
        interp.SetSideLobeAttenuation(85.0);
        interp.SetFilterCoeffsWithOutputSampleRate(d.filterLength, c.source, d.cutoffFreq, d.oversamplingRate,
                                                   1, 0.0, c.destination);
        // Filter length divided by oversampling: 384 / 16 = 24, 384 / 8 = 48, 384 / 4 = 96, and
        // the shorter filters of 192 / 8 and 96 / 4 come back to 24.
        EXPECT_EQ(interp.GetTapsPerPhase(), c.tapsPerPhase);
        EXPECT_EQ(interp.GetInputStep(), static_cast<unsigned int>(d.oversamplingRate) * 16384u);

        const unsigned int blocks = 200;
        const unsigned int blockFrames = 300;
        const std::vector<float> out = convertConstant(interp, 0.5f, blocks, blockFrames);
        // For 44100 to 48000 the 60000 input frames make about 65306 outputs. The margin of one
        // frame covers the fraction still pending at the end and leaves no room for drift.
        const double expected = static_cast<double>(blocks) * blockFrames * c.destination / c.source;
        EXPECT_NEAR(static_cast<double>(out.size()), expected, 1.0);
        // The first half is skipped because the constant has to fill the filter before the output
        // settles.
        for (size_t i = out.size() / 2; i < out.size(); ++i)
            ASSERT_NEAR(out[i], 0.5f, 5e-4f) << i;
    }
}

TEST(FsCwInterpolationTest, OutputsOnInputInstantsReproduceTheDelayedInput) {
    // Upsampling by exactly two from the first input sample on: every other output falls on an
    // input instant and, after the filter's delay, reproduces that input.
    CFsCwInterpolation interp(1);
    interp.SetSideLobeAttenuation(85.0);
    interp.SetFilterCoeffsWithOutputSampleRate(384, 22050, 10000, 16, 1, 0.0, 44100);
    std::vector<float> in(400);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] =
            static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / 22050.0));
    std::vector<float> out(in.size() * 2 + 4);
    float* ins[1] = {in.data()};
    float* outs[1] = {out.data()};
    // 400 inputs give exactly 800 outputs, so output 2 * i stays lined up with an input instant.
    // With the delay of 12, out[100] has to match in[38].
    ASSERT_EQ(interp.Process(ins, outs, static_cast<unsigned int>(in.size())), in.size() * 2);
    // Delay: half the filter length in source samples, (384 / 2) / 16 = 12.
    for (size_t i = 50; i < 350; ++i)
        EXPECT_NEAR(out[2 * i], in[i - 12], 0.02f) << i;
}

TEST(FsCwInterpolationTest, DegenerateCallsProduceNothing) {
    // An interpolator without channels accepts the call but reports no output.
    CFsCwInterpolation none(0);
    float sample = 1.0f;
    float* io[1] = {&sample};
    EXPECT_EQ(none.Process(io, io, 1), 0u);

    CFsCwInterpolation interp(1);
    // A destination rate of 0 is accepted as a setting, and the calls that follow then yield no
    // frames.
    interp.SetFilterCoeffsWithOutputSampleRate(384, 44100, 22000, 16, 1, 0.0, 0);
    std::vector<unsigned int> counts;
    convertConstant(interp, 1.0f, 3, 64, &counts);
    EXPECT_EQ(counts, (std::vector<unsigned int>{0, 0, 0}));

    interp.SetFilterCoeffsWithOutputSampleRate(384, 44100, 22000, 16, 1, 0.0, 48000);
    // The same object now has a usable rate, so this zero comes from the empty block alone.
    EXPECT_EQ(interp.Process(io, io, 0), 0u);
}
