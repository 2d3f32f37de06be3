// The split types: a damped feedback delay on the left channel and a modulation effect
// on the right (chorus 30, flanger 31, phaser 32, tremolo 33), each half with its own
// wet level, and nothing crossing from one channel to the other.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectFixtures.h"

using namespace zoltry_fx_test;

namespace {

constexpr int kSplitTypes[] = {30, 31, 32, 33};

// Parameter id of the type at its integer value.
void Set(CQ9fxDsp& dsp, int id, int value) {
    dsp.SetParameter(id, dsp.RegulateParameter(id, value), 0);
}

// The type at its defaults, switched on, both wet levels at the given values (0..100),
// settled.
std::unique_ptr<CQ9fxDsp> MakeSplit(int type, int delayLevel, int effectLevel) {
    auto dsp = MakeCurrent(type, delayLevel);
    Set(*dsp, 4, effectLevel);
    Settle(*dsp);
    return dsp;
}

std::vector<float> Impulse(size_t length, size_t at = 0, float height = 1.0f) {
    std::vector<float> v(length);
    v[at] = height;
    return v;
}

} // namespace

TEST(ZoltryEffectSplit, LevelsReadBackAsOneWhateverWasSetAndDefaultPerHalf) {
    struct Case {
        int type;
        float delayDefault, effectDefault;
    };
    for (const Case& c :
         {Case{30, 0.3f, 0.4f}, Case{31, 0.3f, 0.6f}, Case{32, 0.3f, 0.75f}, Case{33, 0.3f, 1.0f}}) {
        auto dsp = MakeCurrent(c.type, 37);
        Set(*dsp, 4, 55);
        EXPECT_FLOAT_EQ(dsp->GetParameter(3), 1.0f) << c.type;
        EXPECT_FLOAT_EQ(dsp->GetParameter(4), 1.0f) << c.type;
        EXPECT_FLOAT_EQ(dsp->GetParameterDefault(3), c.delayDefault) << c.type;
        EXPECT_FLOAT_EQ(dsp->GetParameterDefault(4), c.effectDefault) << c.type;
    }
}

// Left-only input leaves the right output silent and right-only input the left one, at
// the defaults and with every row at either end.
TEST(ZoltryEffectSplit, NothingCrossesBetweenTheChannels) {
    for (int type : kSplitTypes)
        for (int setting : {-1, 0, 1}) {
            for (int side : {0, 1}) {
                auto dsp = MakeSplit(type, 100, 100);
                if (setting >= 0)
                    for (int id = 20; id < 28; ++id)
                        dsp->SetParameter(id, float(setting), 0);
                std::vector<float> l(20000), r(20000);
                std::vector<float>& fed = side == 0 ? l : r;
                for (size_t i = 0; i < fed.size(); ++i)
                    fed[i] = 0.6f * std::sin(0.031f * float(i)) + (i % 997 == 0 ? 0.4f : 0.0f);
                RunStereo(*dsp, l, r);
                EXPECT_EQ(Peak(side == 0 ? r : l), 0.0f)
                    << "type " << type << ", setting " << setting << ", side " << side;
                EXPECT_GT(Peak(side == 0 ? l : r), 0.01f) << "type " << type;
            }
        }
}

// The left half's echo: one sample at time 0, 15,626 at 500 ms; with no feedback and no
// damping it is the loop gain -0.966796875 times the input. The tremolo type outputs the
// echo with the input's polarity instead, and at its level 100 the dry signal cancels.
TEST(ZoltryEffectSplit, DelayEchoComesAtTheSetTimeWithTheLoopGain) {
    struct Case {
        int type;
        float sign;
    };
    for (const Case& c : {Case{30, 1.0f}, Case{31, 1.0f}, Case{32, 1.0f}, Case{33, -1.0f}})
        for (int ms : {0, 500}) {
            auto dsp = MakeSplit(c.type, 100, 0);
            Set(*dsp, 20, ms);
            Set(*dsp, 22, 0);
            Set(*dsp, 23, 0);
            const size_t delay = size_t(std::trunc(float(ms) * 31.25f)) + 1;
            std::vector<float> l = Impulse(delay + 64, 10, 0.5f), r(l.size());
            RunStereo(*dsp, l, r);
            EXPECT_EQ(l[10], 0.0f) << c.type << " " << ms;
            EXPECT_FLOAT_EQ(l[10 + delay], c.sign * -0.966796875f * 0.5f) << c.type << " " << ms;
            EXPECT_LT(Peak(l, 11, 10 + delay), 1e-7f) << c.type << " " << ms;
        }
}

// Feedback v repeats the echo times v * 0.009667968 once more through the loop gain.
TEST(ZoltryEffectSplit, DelayFeedbackRepeatsTheEcho) {
    for (int type : kSplitTypes) {
        auto dsp = MakeSplit(type, 100, 0);
        Set(*dsp, 20, 10); // 313 samples
        Set(*dsp, 22, 99);
        Set(*dsp, 23, 0);
        std::vector<float> l = Impulse(1000, 0, 0.5f), r(l.size());
        RunStereo(*dsp, l, r);
        const float feedback = 99 * 0.009667968f, loop = -0.966796875f;
        EXPECT_NEAR(l[626] / l[313], feedback * loop * loop, 1e-5f) << type;
    }
}

// The chorus half reads around a base of 937 samples, swept by up to 99 x 2.56 samples:
// a ramp through it comes back exactly that much later (the interpolation of a straight
// line is exact), between 937 and 1,190 samples.
TEST(ZoltryEffectSplit, ChorusTapSweepsFrom937To1190Samples) {
    auto dsp = MakeSplit(30, 0, 100);
    Set(*dsp, 24, 99);
    Set(*dsp, 25, 30); // one period in 33,825 samples
    Set(*dsp, 26, 0);  // the sine-like waveform, peak 1022/1024
    const float step = 1.0f / 65536.0f;
    std::vector<float> r(62000), l(r.size());
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = float(i) * step;
    const std::vector<float> in = r;
    RunStereo(*dsp, l, r);
    float shortest = 1e9f, longest = 0.0f;
    for (size_t i = 2000; i < r.size(); ++i) {
        const float delay = float(i) - r[i] / step;
        shortest = std::min(shortest, delay);
        longest = std::max(longest, delay);
    }
    EXPECT_NEAR(shortest, 937.0f, 0.05f);
    EXPECT_NEAR(longest, 937.0f + 253.44f * 1022.0f / 1024.0f, 0.05f);
}

// The flanger half: at depth 0 the tap stays 125 samples behind; feedback -99 sends each
// pass back times -0.925349.
TEST(ZoltryEffectSplit, FlangerReadsAFixed125SamplesAtDepthZeroWithItsFeedback) {
    auto dsp = MakeSplit(31, 0, 100);
    Set(*dsp, 24, 0);
    Set(*dsp, 27, -99);
    std::vector<float> r = Impulse(600, 0, 0.5f), l(r.size());
    RunStereo(*dsp, l, r);
    EXPECT_EQ(r[0], 0.0f);
    EXPECT_FLOAT_EQ(r[125], 0.5f);
    EXPECT_NEAR(r[250] / r[125], -0.925349f, 1e-6f);
    EXPECT_NEAR(r[375] / r[250], -0.925349f, 1e-6f);
    EXPECT_LT(Peak(r, 1, 125) + Peak(r, 126, 250), 1e-7f);
}

// At depth 0 the phaser's all-pass coefficient stays at -0.495 whatever the LFO does: the
// first answer to a unit impulse is 8 x 0.125 x (-0.966796875 x -0.495)^4 every time.
TEST(ZoltryEffectSplit, PhaserCoefficientStaysAtItsCentreAtDepthZero) {
    const float expected = std::pow(0.966796875f * 0.495f, 4.0f);
    for (int depth : {0, 99}) {
        auto dsp = MakeSplit(32, 0, 100);
        Set(*dsp, 24, depth);
        Set(*dsp, 25, 120); // one period in about 6,100 samples
        float spread = 0.0f;
        for (int k = 0; k < 8; ++k) {
            std::vector<float> r = Impulse(1000), l(r.size());
            RunStereo(*dsp, l, r);
            spread = std::max(spread, std::fabs(r[0] - expected));
            Settle(*dsp, 4000);
        }
        if (depth == 0)
            EXPECT_LT(spread, 1e-6f);
        else
            EXPECT_GT(spread, 1e-3f);
    }
}

// Tremolo depth 99 at level 100: at the LFO's peak about 1 % of the right input is left;
// at its trough the gain is 1 - 0.033203125.
TEST(ZoltryEffectSplit, TremoloDipsToAboutOnePercent) {
    auto dsp = MakeSplit(33, 0, 100);
    Set(*dsp, 24, 99);
    Set(*dsp, 25, 100); // one period in about 10,000 samples
    std::vector<float> r(21000, 0.5f), l(r.size());
    RunStereo(*dsp, l, r);
    float low = 1.0f, high = 0.0f;
    for (size_t i = 1000; i < r.size(); ++i) {
        low = std::min(low, r[i] / 0.5f);
        high = std::max(high, r[i] / 0.5f);
    }
    EXPECT_NEAR(low, 1.0f - (0.033203125f + 0.966796875f * 0.99f * 1022.0f / 1024.0f), 2e-4f);
    EXPECT_NEAR(high, 1.0f - 0.033203125f, 1e-4f);
}

// With the switch off both halves give their input back.
TEST(ZoltryEffectSplit, SwitchOffPassesBothChannels) {
    for (int type : kSplitTypes) {
        auto dsp = MakeSplit(type, 100, 100);
        dsp->SetParameter(5, 0.0f, 0);
        Settle(*dsp);
        std::vector<float> l(4000), r(4000);
        for (size_t i = 0; i < l.size(); ++i) {
            l[i] = 0.5f * std::sin(0.05f * float(i));
            r[i] = -0.4f * std::sin(0.07f * float(i));
        }
        const std::vector<float> inL = l, inR = r;
        RunStereo(*dsp, l, r);
        for (size_t i = 0; i < l.size(); ++i) {
            ASSERT_FLOAT_EQ(l[i], inL[i]) << type << " at " << i;
            ASSERT_FLOAT_EQ(r[i], inR[i]) << type << " at " << i;
        }
    }
}
