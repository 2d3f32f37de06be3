/*
 * Tests a two-voice delay with an LFO through its state record, its effect level and its output
 * for a single impulse. State words follow a step at once, but the effect level is smoothed, so
 * tests that depend on it run the effect for a few thousand samples before measuring. The state is
 * held by reference, so later checks see the values left by the latest step.
 */
#include "fx/BrenikFx024Dsp.h"
#include "BrenikFxTestDsp.h"

#include <gtest/gtest.h>

#include <cmath>

// Delays are milliseconds x 44.1, cut to whole samples, plus 1, or plus 2 for O[2]: 22 ms gives
// 970 + 1 = 971, and 46 ms gives 2028 + 2 = 2030.
TEST(BrenikFx024DspTest, DelayTimesInSamplesAndTheLongestDelayHeardAtItsTime) {
    auto fx = brenikfxtest::Make<BrenikFx024Dsp>(0.0f);
    const BrenikFx024Ram& s = fx->State();
    EXPECT_EQ(s.O[0], int(22.0f * 44.1f) + 1);
    EXPECT_EQ(s.O[2], int(46.0f * 44.1f) + 2);
    EXPECT_EQ(s.O[3], int(46.0f * 44.1f) + 1);
    brenikfxtest::SetStep(*fx, 24, 0); // Lfo Depth 0: both voices at their fixed delays
    brenikfxtest::SetStep(*fx, 8, 0);
    brenikfxtest::SetStep(*fx, 12, 0);
    brenikfxtest::SetStep(*fx, 21, 500);
    brenikfxtest::SetStep(*fx, 22, 500);
    EXPECT_EQ(s.O[0], 22051);
    EXPECT_EQ(s.O[1], 22051);
    EXPECT_EQ(s.O[2], 22052);
    brenikfxtest::Settle(*fx, 3000);
    brenikfxtest::Frames f(24000);
    f.in[0][0] = 0.8f;
    f.Replacing(*fx);
    float early = 0.0f, echo = 0.0f;
    // Starting at 300 skips the response right after the impulse, and stopping before 22051 keeps
    // the echo out of the early peak.
    for (int n = 300; n < 22000; ++n)
        early = std::max(early, std::fabs(f.Out(0, n)));
    for (int n = 22040; n < 22080; ++n)
        echo = std::max(echo, std::fabs(f.Out(0, n)));
    EXPECT_GT(echo, 0.05f); // 22051 samples
    EXPECT_GT(echo, 20.0f * early);
}

TEST(BrenikFx024DspTest, EnabledFootswitchFadesTheEffectOutAndIn) {
    auto fx = brenikfxtest::Make<BrenikFx024Dsp>(0.0f);
    brenikfxtest::Settle(*fx, 2000);
    EXPECT_NEAR(fx->EffectLevel(), 0.998046875f, 1e-3f);
    brenikfxtest::SetStep(*fx, 20, 1); // enabled, footswitch off
    brenikfxtest::Settle(*fx, 2000);
    EXPECT_LE(fx->EffectLevel(), 0.01f);
    fx->SetParameter(2, 1.0f, 0); // footswitch on
    brenikfxtest::Settle(*fx, 2000);
    EXPECT_NEAR(fx->EffectLevel(), 0.998046875f, 1e-3f);
    // While the rack dries the type out the footswitch no longer brings it back.
    fx->DryOutEffect();
    // Off and on again repeats the change that restored the level above; the type must still
    // report that it can be replaced.
    fx->SetParameter(2, 0.0f, 0);
    fx->SetParameter(2, 1.0f, 0);
    brenikfxtest::Settle(*fx, 2000);
    EXPECT_TRUE(fx->IsTimeToChangeEffect());
}

TEST(BrenikFx024DspTest, LfoRateAndDepthFollowTheirDModSlots) {
    auto fx = brenikfxtest::Make<BrenikFx024Dsp>(0.0f);
    const BrenikFx024Ram& s = fx->State();
    EXPECT_EQ(s.inc, 42); // rate 35
    EXPECT_EQ(s.depth[0], 256.0f * 0.998046875f);
    brenikfxtest::SetStep(*fx, 23, 1);
    EXPECT_EQ(s.inc, 1);
    brenikfxtest::SetStep(*fx, 8, 1);
    brenikfxtest::SetStep(*fx, 9, -15);
    brenikfxtest::SetStep(*fx, 10, 127);
    EXPECT_EQ(s.inc, 0); // clamped: the LFO stands still
    brenikfxtest::SetStep(*fx, 23, 100);
    // Full negative modulation takes 512 x 127/128 = 508 off the increment, so 1007 becomes 499,
    // while the 1 of the lowest rate is held at 0.
    EXPECT_EQ(s.inc, 1007 - 512 + int(std::floor(512.0f * (1.0f - 0.9921875f))));
    brenikfxtest::SetStep(*fx, 24, 50);
    brenikfxtest::SetStep(*fx, 12, 1);
    brenikfxtest::SetStep(*fx, 13, 8);
    brenikfxtest::SetStep(*fx, 14, 127);
    // Step 50 gives 0.5 and amount 8 adds half of 127/128, so the depth is 256 x 0.99609375 = 255.
    EXPECT_FLOAT_EQ(s.depth[1], 256.0f * (0.5f + 0.5f * 0.9921875f));
    EXPECT_EQ(fx->Ram()->common.afGain[0], 0.5f);
}

TEST(BrenikFx024DspTest, Presentation) {
    auto fx = brenikfxtest::Make<BrenikFx024Dsp>(0.0f);
    char text[64];
    const struct {
        int index, step;
        const char* text;
    } shown[] = {{25, 8, "1.00K"},   {25, 7, "800.0"},  {25, 18, "10.00K"},
                 {25, 0, "160.0"},   {23, 1, "0.03"},   {23, 100, "30.00"},
                 {20, 0, "DISABLE"}, {20, 1, "ENABLE"}, {21, 22, "     22"}};
    for (const auto& c : shown) {
        // RegulateParameter turns a step into the normalised value the display expects;
        // QuantizeParameter below goes from value back to step.
        fx->GetParameterDisplay(c.index, text, fx->RegulateParameter(c.index, c.step));
        EXPECT_STREQ(text, c.text) << c.index << " " << c.step;
    }
    fx->GetParameterDisplay(3, text, 1.0f);
    EXPECT_STREQ(text, "N/A");
    fx->GetParameterName(8, text);
    EXPECT_STREQ(text, "Lfo Rate Src");
    fx->GetParameterName(14, text);
    EXPECT_STREQ(text, "Lfo Depth Value");
    fx->GetParameterLabel(21, text);
    EXPECT_STREQ(text, "mS");
    EXPECT_EQ(fx->QuantizeParameter(8, fx->GetParameterDefault(8)), 2);
    EXPECT_EQ(fx->QuantizeParameter(9, fx->GetParameterDefault(9)), 7);
    EXPECT_EQ(fx->QuantizeParameter(12, fx->GetParameterDefault(12)), 2);
    EXPECT_EQ(fx->QuantizeParameter(13, fx->GetParameterDefault(13)), -7);
}
