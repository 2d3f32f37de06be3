/*
 * Checks short delays whose read position is swept, either by a ramp of their own or by hand from
 * a controller. State().P holds the sweep position in 1/32 steps, and v is the smoothed position
 * that the taps follow, so tests settle the effect before they measure echoes. Gains and limits
 * are read directly after a step is set.
 */
#include "fx/BrenikFxFIXDLY2Dsp.h"
#include "BrenikFxTestDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first frame after the impulse at which each output is heard.
std::pair<int, int> firstEchoes(BrenikFxDsp& fx) {
    std::vector<float> l(2000, 0.0f), r(2000, 0.0f);
    l[0] = r[0] = 0.5f;
    float* io[2] = {l.data(), r.data()};
    fx.ProcessReplacing(io, io, 2000, 0);
    std::pair<int, int> first{-1, -1};
    // Starts at 2 to skip the impulse at frame 0; an output that stays silent keeps -1.
    for (int i = 2; i < 2000; ++i) {
        if (first.first < 0 && std::fabs(l[i]) > 1e-3f)
            first.first = i;
        if (first.second < 0 && std::fabs(r[i]) > 1e-3f)
            first.second = i;
    }
    return first;
}

} // namespace

TEST(BrenikFxFIXDLY2DspTest, Type026ReadsOppositeOffsetsThatMeetAsTheSweepRises) {
    auto fx = brenikfxtest::Make<BrenikFx026Dsp>(0.0f);
    const int top = 4 * 10 + 2;
    EXPECT_EQ(fx->State().top[0], top);
    brenikfxtest::SetStep(*fx, 22, 0); // Range 0: the sweep stays at 0
    brenikfxtest::Settle(*fx, 4096);
    // With the sweep at 0 the left tap sits 256 samples behind the right one: 298 against 42.
    EXPECT_EQ(firstEchoes(*fx), std::make_pair(top + 256, top));

    // Manual sweep from the wheel at full amount: P = ((16 x 127) >> 2) x 32, p = 508.
    brenikfxtest::SetStep(*fx, 22, 100);
    brenikfxtest::SetStep(*fx, 23, 0);
    brenikfxtest::SetStep(*fx, 8, 1);
    brenikfxtest::SetStep(*fx, 9, 15);
    // An amount of 15 counts as 16: 16 x 127 = 2032, shifted right by 2 gives 508, and P becomes
    // 508 x 32 = 16256.
    brenikfxtest::SetStep(*fx, 10, 127);
    EXPECT_EQ(fx->State().P, 508 * 32);
    EXPECT_EQ(fx->State().increment, 0);
    brenikfxtest::Settle(*fx, 60000);
    EXPECT_NEAR(fx->State().v, 508.0f, 0.5f);
    const float v = fx->State().v;
    EXPECT_NEAR(256.0f - 0.41f * 511.0f, 46.5f, 0.01f);
    EXPECT_NEAR(0.41f * 511.0f, 209.5f, 0.01f);
    // At v = 508 the left offset is int(256 - 208.28) = 47 and the right one int(208.28) = 208, so
    // the echoes come at 89 and 250. The offsets are equal near v = 312 and have crossed by now.
    EXPECT_EQ(firstEchoes(*fx), std::make_pair(top + int(256.0f - 0.41f * v), top + int(0.41f * v)));
}

TEST(BrenikFxFIXDLY2DspTest, ManualNegativeAmountAndTheRampLimits) {
    auto fx = brenikfxtest::Make<BrenikFx025Dsp>(0.0f);
    brenikfxtest::SetStep(*fx, 23, 0);
    brenikfxtest::SetStep(*fx, 8, 1);
    brenikfxtest::SetStep(*fx, 9, -15);
    brenikfxtest::SetStep(*fx, 10, 127);
    // A negative amount works down from the top, 16352 = 511 x 32: the source takes off 508 x 32 =
    // 16256, which leaves P at 96.
    EXPECT_EQ(fx->State().P, 16352 + ((-16 * 127) >> 2) * 32);
    brenikfxtest::SetStep(*fx, 23, 100);
    // Amount 0 keeps the controller, still at 127, from altering the ramp speed, so the increment
    // is that of rate 100 alone.
    brenikfxtest::SetStep(*fx, 9, 0);
    EXPECT_EQ(fx->State().increment, 1007);
    brenikfxtest::SetStep(*fx, 22, 50);
    EXPECT_EQ(fx->State().Rmax, 256 * 32);
    // P is sampled at the end of each block, at 200 points, and has to stay within 0 and the
    // halved range of 8192.
    for (int b = 0; b < 200; ++b) {
        brenikfxtest::Settle(*fx, 512);
        ASSERT_GE(fx->State().P, 0);
        ASSERT_LE(fx->State().P, fx->State().Rmax);
    }
    char text[32];
    fx->GetParameterDisplay(23, text, 0.0f);
    EXPECT_STREQ(text, "MANUAL");
    fx->GetParameterName(9, text);
    EXPECT_STREQ(text, "Ramp Speed Amt");
    EXPECT_EQ(fx->QuantizeParameter(8, fx->GetParameterDefault(8)), 12);
    EXPECT_EQ(fx->QuantizeParameter(9, fx->GetParameterDefault(9)), 2);
}

TEST(BrenikFxFIXDLY2DspTest, OutputMixAndFeedbackSteps) {
    auto fx = brenikfxtest::Make<BrenikFx027Dsp>(0.0f);
    brenikfxtest::SetStep(*fx, 24, -10);
    EXPECT_EQ(fx->State().mix[0], -0.998046875f);
    brenikfxtest::SetStep(*fx, 24, 0);
    EXPECT_EQ(fx->State().mix[1], 0.0f);
    brenikfxtest::SetStep(*fx, 25, -100);
    EXPECT_FLOAT_EQ(fx->State().fb[0], -0.998046875f * 0.9346962f);
    // Footswitch enabled while the switch is off: the wet part fades away.
    brenikfxtest::SetStep(*fx, 21, 1);
    // Undoes the scaling of the stored target, 0.01 + 0.005 x level: a level of 0 is stored as
    // 0.01, and 511/512 as about 0.01499.
    EXPECT_NEAR((fx->Ram()->common.afLevelTarget[1] - 0.01f) / 0.005f, 0.0f, 1e-4f);
    brenikfxtest::SetStep(*fx, 2, 1);
    EXPECT_NEAR((fx->Ram()->common.afLevelTarget[1] - 0.01f) / 0.005f, 0.998046875f, 1e-4f);
}
