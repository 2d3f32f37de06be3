#include "fx/BrenikFxPHASERDsp.h"
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFx045Dsp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brenikfxtest;

TEST(BrenikFxPHASERDspTest, MixDisplaysAndGains) {
    auto fx = Make<BrenikFx031Dsp>();
    EXPECT_EQ(Display(*fx, 23, 0), "FIXED");
    EXPECT_EQ(Display(*fx, 20, -10), "-WET");
    EXPECT_EQ(Display(*fx, 20, -3), "-7/3");
    EXPECT_EQ(Display(*fx, 20, 3), "7/3");
    EXPECT_EQ(Display(*fx, 20, 0), "DRY");
    EXPECT_EQ(Name(*fx, 9), "Lfo Rate Amt");
    EXPECT_EQ(Name(*fx, 14), "Lfo Depth Value");
    EXPECT_EQ(fx->QuantizeParameter(8, fx->GetParameterDefault(8)), 12);
    SetStep(*fx, 20, -10);
    EXPECT_EQ(fx->State().wet[0], -7.984375f);
    EXPECT_EQ(fx->State().wet[1], -7.984375f);
    EXPECT_EQ(fx->State().dry[0], 0.0f);
}

TEST(BrenikFxPHASERDspTest, CenterDepthAndLfoRate) {
    auto fx = Make<BrenikFx031Dsp>();
    SetStep(*fx, 22, 100);
    EXPECT_EQ(fx->State().centre[0], 0.0f);
    EXPECT_EQ(fx->DepthCeiling(), 0.9765625f);
    SetStep(*fx, 24, 0);
    SetStep(*fx, 22, 0);
    EXPECT_EQ(fx->State().centre[0], -0.9765625f);
    // Lfo Rate 1 and 100 advance the phase by 1 and 1007 a sample.
    for (const auto& [rate, increment] : {std::pair{1, 1}, std::pair{100, 1007}}) {
        SetStep(*fx, 8, 0);
        SetStep(*fx, 23, rate);
        EXPECT_EQ(fx->State().increment, increment);
        const uint32_t before = fx->State().phase;
        Settle(*fx, 100);
        EXPECT_EQ(fx->State().phase - before, uint32_t(100 * increment));
    }
    // Lfo Rate 0 stops the LFO, forces depth 0 and lets D-mod slot 1 move the centre by hand.
    SetStep(*fx, 24, 50);
    SetStep(*fx, 23, 0);
    EXPECT_EQ(fx->State().increment, 0);
    EXPECT_EQ(fx->Ram()->common.afLevelTarget[1], 0.0f);
    SetStep(*fx, 8, 1);
    SetStep(*fx, 9, 8);
    SetStep(*fx, 10, 127);
    EXPECT_NEAR(fx->Ram()->common.afLevelTarget[2], 0.005f * 0.5f * (127.0f / 127.0f) * 0.9921875f, 1e-6f);
}

// With the same input on both channels, type 31 sweeps both sides alike; type 32's right
// channel sweeps in opposite phase, so the sides differ.
TEST(BrenikFxPHASERDspTest, TypesSweepInAndOutOfPhase) {
    const auto run = [](BrenikFxDsp& fx) {
        SetStep(fx, 8, 0); // the LFO at its own rate
        SetStep(fx, 23, 60);
        Settle(fx);
        std::vector<float> l(20000), r(20000);
        uint32_t seed = 3;
        for (size_t i = 0; i < l.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            l[i] = r[i] = 0.3f * float(int32_t(seed)) / 2147483648.0f;
        }
        Render(fx, l, r);
        float diff = 0.0f;
        for (size_t i = 0; i < l.size(); ++i) {
            EXPECT_LE(std::fabs(l[i]), 1.0f);
            diff = std::max(diff, std::fabs(l[i] - r[i]));
        }
        return diff;
    };
    auto a = Make<BrenikFx031Dsp>();
    EXPECT_EQ(run(*a), 0.0f);
    auto b = Make<BrenikFx032Dsp>();
    EXPECT_GT(run(*b), 0.01f);
    const BrenikFxPHASERRam& s = b->State();
    EXPECT_LT(s.sweepOffset[1], 0.0f); // the right sweep starts from -d upward
    EXPECT_EQ(s.sweepOffset[0], 0.0f);
    EXPECT_LE(std::fabs(s.fb[0]), 0.998046875f * 0.966796875f);
}

TEST(BrenikFx045DspTest, DelayOnTheLeftPhaserOnTheRight) {
    auto fx = Make<BrenikFx045Dsp>();
    SetStep(*fx, 21, 0);
    SetStep(*fx, 20, 11);
    SetStep(*fx, 25, 0); // the sweep stands still at -(100 - Center) / 100
    EXPECT_FLOAT_EQ(fx->State().centre, -0.65f);
    Settle(*fx);
    std::vector<float> l(512, 0.0f), r(512, 0.0f);
    l[0] = 0.5f;
    Render(*fx, l, r);
    EXPECT_NEAR(l[1], 0.998046875f * 0.5f, 1e-3f); // Delay Time 0: one sample
    for (float o : r)
        ASSERT_EQ(o, 0.0f); // only the left input: the right output stays silent
    // Only the right input: no delay, and the right output is half dry, half phased.
    std::fill(l.begin(), l.end(), 0.0f);
    std::fill(r.begin(), r.end(), 0.0f);
    Settle(*fx);
    r[0] = 0.5f;
    Render(*fx, l, r);
    for (float o : l)
        ASSERT_EQ(o, 0.0f);
    const float k = fx->State().centre;
    const float first = 0.125f * 0.5f * std::pow(k, 12.0f); // twelve stages' first output
    // At full effect level (1.0) 0.498046875 x inR + 4 y; here at the settled level L.
    const float level = fx->EffectLevel();
    EXPECT_NEAR(r[0], (0.998046875f - 0.5f * level) * 0.5f + 4.0f * level * first, 1e-6f);
    EXPECT_EQ(Display(*fx, 24, 1), "0.03");
    EXPECT_EQ(Name(*fx, 26), "Feedback");
}
