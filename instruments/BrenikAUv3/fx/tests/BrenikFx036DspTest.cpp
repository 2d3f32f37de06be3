/*
 * Tests an equaliser with a low shelf, a high shelf and a mid band whose frequency D-mod can move.
 * Flat and boosted gains are measured on rendered noise and tones, while the mid band is checked
 * through its coefficients. Level and width words change as soon as a step is set, but the mid
 * frequency coefficient is smoothed, so it is read either after settling or through its target.
 */
#include "fx/BrenikFx036Dsp.h"
#include "BrenikFxTestDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A linear congruential generator in unsigned arithmetic, which wraps modulo 2^32. Read as signed,
// the seed scales to about -0.5 to 0.5. It is passed by reference, so successive calls continue
// one repeatable sequence.
float noise(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return 0.5f * float(int32_t(seed)) / 2147483648.0f;
}

} // namespace

TEST(BrenikFx036DspTest, AllBandsAtZeroDecibelsPassTheInputAt511Over512WhateverTheLevel) {
    auto fx = brenikfxtest::Make<BrenikFx036Dsp>(0.0f);
    for (int p : {21, 23, 26})
        brenikfxtest::SetStep(*fx, p, 0);
    brenikfxtest::Frames f(8000);
    uint32_t seed = 3;
    // Both channels draw on the same seed one after the other, so they carry different noise and
    // swapped channels would fail.
    f.Fill(0, [&](int) { return noise(seed); });
    f.Fill(1, [&](int) { return noise(seed); });
    // The inputs are copied before the run so that the comparison uses them as filled, whatever
    // the effect writes to its input buffers.
    const std::vector<float> x0 = f.inBuf[0], x1 = f.inBuf[1];
    f.Replacing(*fx); // the effect level rises from 0 during the first samples
    for (int n = 0; n < f.frames; ++n) {
        ASSERT_NEAR(f.Out(0, n), 0.998046875f * x0[size_t(n)], 1e-3f) << n;
        ASSERT_NEAR(f.Out(1, n), 0.998046875f * x1[size_t(n)], 1e-3f) << n;
    }
}

TEST(BrenikFx036DspTest, ShelfBoostsRaiseLowAndHighTonesByTheShelvesGains) {
    // Low shelf +12 dB at 1 kHz for a 20 Hz tone, high shelf +12 dB at 1 kHz for 22 kHz.
    const struct {
        int freqIndex, levelIndex;
        float hz;
    } cases[] = {{25, 26, 20.0f}, {20, 21, 22000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        auto fx = brenikfxtest::Make<BrenikFx036Dsp>(0.0f);
        for (int p : {21, 23, 26})
            brenikfxtest::SetStep(*fx, p, 0);
        brenikfxtest::SetStep(*fx, c.freqIndex, 17);
        brenikfxtest::SetStep(*fx, c.levelIndex, 12);
        brenikfxtest::Frames f(20000);
        const auto tone = [&](int n) {
            return 0.1f * std::sin(2.0f * 3.14159265f * c.hz * float(n) / 44100.0f);
        };
        f.Fill(0, tone);
        f.Fill(1, tone);
        f.Replacing(*fx);
        float peak = 0.0f;
        // Only the second half is measured, after the start-up. Near half the sample rate, 22 kHz
        // samples alternate in sign under a slow envelope of 22050 - 22000 = 50 Hz that peaks
        // every 441 samples, so 10000 samples are enough to catch the full amplitude.
        for (int n = 10000; n < f.frames; ++n)
            peak = std::max(peak, std::fabs(f.Out(1, n)));
        // 4 x 1/(2 x 0.2512) x 1/2 = 3.98 in the boosted band, against 511/512 flat.
        EXPECT_NEAR(peak / 0.1f, 3.96f, 0.08f);
    }
}

TEST(BrenikFx036DspTest, MidLevelWidthAndFrequencyCoefficients) {
    auto fx = brenikfxtest::Make<BrenikFx036Dsp>(0.0f);
    const struct {
        int level;
        float A;
    } levels[] = {{-12, 0.998046875f}, {0, 0.0f}, {12, -0.998046875f}, {6, -0.5f}};
    for (const auto& c : levels) {
        // The expected value is -level / 12, limited to 511/512 in size: 6 dB gives -0.5, but 12
        // dB gives -0.998046875 instead of -1. Boosts are negative and cuts positive.
        brenikfxtest::SetStep(*fx, 23, c.level);
        EXPECT_EQ(fx->State().A[0], c.A) << c.level;
        EXPECT_EQ(fx->State().A[1], c.A) << c.level;
    }
    brenikfxtest::SetStep(*fx, 24, 100);
    EXPECT_EQ(fx->State().k[0], -0.998046875f);
    brenikfxtest::SetStep(*fx, 24, 25);
    EXPECT_EQ(fx->State().k[1], -0.25f);

    // Mid Freq 0 without D-mod: x = 1/512, m settles at -511/512; 100 gives 0.
    const BrenikFxDspCommon& c = fx->Ram()->common;
    brenikfxtest::SetStep(*fx, 22, 0);
    brenikfxtest::Settle(*fx, 6000);
    EXPECT_NEAR(c.afLevel[1], -0.998046875f, 1e-4f);
    brenikfxtest::SetStep(*fx, 22, 100);
    brenikfxtest::Settle(*fx, 6000);
    EXPECT_NEAR(c.afLevel[1], 0.0f, 1e-6f);
    // The wheel pushing Mid Freq 50 past 1 leaves the coefficient at 0.
    brenikfxtest::SetStep(*fx, 22, 50);
    brenikfxtest::SetStep(*fx, 8, 1);
    brenikfxtest::SetStep(*fx, 9, 15);
    brenikfxtest::SetStep(*fx, 10, 127);
    // The target can be checked without settling, because the step updates it at once and only the
    // level follows slowly.
    EXPECT_EQ(c.afLevelTarget[1], 0.0f);
    brenikfxtest::SetStep(*fx, 10, 0);
    // The stored target already carries the factor 1 - 0.995 = 0.005. With the wheel back at 0,
    // Mid Freq 50 gives 0.5 - 1 = -0.5, so the target is about -0.0025.
    EXPECT_FLOAT_EQ(c.afLevelTarget[1], (1.0f - 0.995f) * -0.5f);
}

TEST(BrenikFx036DspTest, PresentationHidesDryWetAndNamesTheMidFrequencySlot) {
    auto fx = brenikfxtest::Make<BrenikFx036Dsp>(0.0f);
    char text[64];
    for (float v : {0.0f, 0.4f, 1.0f}) {
        fx->GetParameterDisplay(3, text, v);
        EXPECT_STREQ(text, "N/A");
    }
    fx->GetParameterName(5, text);
    EXPECT_STREQ(text, "(Reserved)");
    fx->GetParameterName(8, text);
    EXPECT_STREQ(text, "Mid Freq Src");
    fx->GetParameterName(10, text);
    EXPECT_STREQ(text, "Mid Freq Value");
    fx->GetParameterName(12, text);
    EXPECT_STREQ(text, "(DMod3 Src)");
    fx->GetParameterDisplay(20, text, fx->RegulateParameter(20, 17));
    EXPECT_STREQ(text, "1.00K");
    fx->GetParameterDisplay(25, text, fx->GetParameterDefault(25));
    EXPECT_STREQ(text, "320.0");
    fx->GetParameterDisplay(25, text, fx->RegulateParameter(25, 11));
    EXPECT_STREQ(text, "250.0");
    fx->GetParameterLabel(21, text);
    EXPECT_STREQ(text, "dB");
    EXPECT_EQ(fx->QuantizeParameter(8, fx->GetParameterDefault(8)), 12);
    EXPECT_EQ(fx->QuantizeParameter(9, fx->GetParameterDefault(9)), 6);
    EXPECT_EQ(fx->QuantizeParameter(3, fx->GetParameterDefault(3)), 100);
    EXPECT_EQ(fx->QuantizeParameter(20, fx->GetParameterDefault(20)), 20);
    EXPECT_EQ(fx->GetParameterDefault(27), 0.0f);
}

// The shelves start at steps 20 and 12 of the frequency table, which are 2 kHz and 320 Hz:
// the stored steps are the settings, the table gives their frequencies.
TEST(BrenikFx036DspTest, ShelfDefaultsAreTheirStepsOfTheFrequencyTable) {
    auto fx = brenikfxtest::Make<BrenikFx036Dsp>(0.0f);
    char text[64];
    EXPECT_EQ(fx->QuantizeParameter(20, fx->GetParameterDefault(20)), 20);
    fx->GetParameterDisplay(20, text, fx->GetParameterDefault(20));
    EXPECT_STREQ(text, "2.00K");
    // Three steps make an octave here: step 17 is 1 kHz, 20 is 2 kHz and 26 is 8 kHz.
    fx->GetParameterDisplay(20, text, fx->RegulateParameter(20, 26));
    EXPECT_STREQ(text, "8.00K");
    EXPECT_EQ(fx->QuantizeParameter(25, fx->GetParameterDefault(25)), 12);
    fx->GetParameterDisplay(25, text, fx->GetParameterDefault(25));
    EXPECT_STREQ(text, "320.0");
}
