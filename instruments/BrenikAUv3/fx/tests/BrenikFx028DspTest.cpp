/*
 * Tests a stereo enhancer by comparing its output with a formula for a sine, or by finding the
 * peak an impulse leaves. A helper sets the steps and then settles the effect, so the comparisons
 * need not model the fade-in. Each audio test sets the stages it does not measure to 0 or to dry.
 */
#include "fx/BrenikFx028Dsp.h"
#include "BrenikFxTestDsp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The enhancer settled (effect level near 511/512) with the steps given.
std::unique_ptr<BrenikFx028Dsp> settled(std::initializer_list<std::pair<int, int>> steps) {
    auto fx = brenikfxtest::Make<BrenikFx028Dsp>(0.0f);
    for (auto [index, step] : steps)
        brenikfxtest::SetStep(*fx, index, step);
    brenikfxtest::Settle(*fx, 3000);
    return fx;
}

float tone(int n) {
    return 0.4f * std::sin(2.0f * 3.14159265f * 500.0f * float(n) / 44100.0f);
}

} // namespace

TEST(BrenikFx028DspTest, DryWetMixOneAddsNoColourAndFlatShelvesAreMadeUpByFour) {
    auto fx = settled({{20, 1}, {23, 0}, {25, 0}, {26, 0}});
    EXPECT_EQ(fx->State().k3[0], 0.0f);
    EXPECT_EQ(fx->State().k4[1], 4.0f);
    brenikfxtest::Frames f(2000);
    f.Fill(0, tone);
    // The right channel is the left inverted, so a leak between the sides would show as a wrong
    // level.
    f.Fill(1, [](int n) { return -tone(n); });
    f.Replacing(*fx);
    // 4 x 511/512 x x/4 against the dry 511/512 x x at an effect level of 511/512.
    const float k = 0.998046875f + 0.998046875f * (0.998046875f - 1.0f);
    // k works out as (511/512)^2, about 0.9961. At the tone's peak of 0.4 that is 0.0016 below
    // unity gain, which the tolerance of 1e-3 can still tell apart.
    for (int n = 0; n < f.frames; ++n) {
        ASSERT_NEAR(f.Out(0, n), k * tone(n), 1e-3f) << n;
        ASSERT_NEAR(f.Out(1, n), -k * tone(n), 1e-3f) << n;
    }
}

TEST(BrenikFx028DspTest, StereoWidthFeedsTheOtherSideInvertedAfterTheDelay) {
    const struct {
        int width, delay;
        float gain;
    } cases[] = {{100, 0, -0.998046875f}, {100, 10, -0.998046875f}, {50, 37, -0.5f}, {0, 25, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " delay " << c.delay);
        auto fx = settled({{20, 1}, {23, c.width}, {24, c.delay}, {25, 0}, {26, 0}});
        brenikfxtest::Frames f(2000);
        f.Fill(0, tone); // left only
        f.Replacing(*fx);
        const float k = 0.998046875f * 0.998046875f * c.gain; // level x colourless 511/512 x gain
        // Earlier samples are skipped because n - delay would be negative there, and tone() would
        // return a signal that was never fed in.
        for (int n = c.delay; n < f.frames; ++n)
            ASSERT_NEAR(f.Out(1, n), k * tone(n - c.delay), 1e-3f) << n;
    }
}

TEST(BrenikFx028DspTest, HotSpotReadsTheCombSlotWrittenThatManySamplesEarlier) {
    for (int h : {1, 7, 20}) {
        SCOPED_TRACE(h);
        auto fx = settled({{20, 11}, {21, 0}, {22, h}, {23, 0}, {25, 0}, {26, 0}});
        brenikfxtest::Frames f(64);
        f.in[0][0] = 0.5f;
        f.Replacing(*fx);
        // Output 0 is left out because the smallest spot tested is 1; the strict comparison keeps
        // the earliest of equal peaks.
        int peak = 1;
        for (int n = 1; n < f.frames; ++n)
            if (std::fabs(f.Out(0, n)) > std::fabs(f.Out(0, peak)))
                peak = n;
        EXPECT_EQ(peak, h);
        EXPECT_GT(std::fabs(f.Out(0, h)), 0.4f);
    }
}

TEST(BrenikFx028DspTest, DryWetMixDisplayAndReservedNames) {
    auto fx = brenikfxtest::Make<BrenikFx028Dsp>(0.0f);
    char text[64];
    const struct {
        int step;
        const char* text;
    } mixes[] = {{1, "DRY"}, {11, "WET"}, {6, "5/5"}, {4, "7/3"}};
    // The text counts dry and wet tenths: step 4 has 11 - 4 = 7 dry and 4 - 1 = 3 wet. The two
    // ends are shown as words.
    for (const auto& c : mixes) {
        fx->GetParameterDisplay(20, text, fx->RegulateParameter(20, c.step));
        EXPECT_STREQ(text, c.text);
    }
    fx->GetParameterName(3, text);
    EXPECT_STREQ(text, "(Reserved)");
    fx->GetParameterDisplay(3, text, 1.0f);
    EXPECT_STREQ(text, "WET");
    fx->GetParameterLabel(25, text);
    EXPECT_STREQ(text, "dB");
    EXPECT_EQ(fx->QuantizeParameter(22, fx->GetParameterDefault(22)), 1);
}
