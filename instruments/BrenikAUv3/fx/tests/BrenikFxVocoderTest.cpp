#include "BrenikFxTestDsp.h"
#include "fx/BrenikFxVCDLYDsp.h"
#include "fx/BrenikFxVCDRDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

float noise(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return 0.7f * float(int32_t(seed)) / 2147483648.0f;
}

// A vowel-like modulator (a pulse train) on bus `mod` and a noise carrier on bus `car`.
BrenikFxTestFrames busFrames(int frames, int mod, int car, int activeFrames) {
    BrenikFxTestFrames f(frames);
    uint32_t seed = 11;
    f.Fill(4 + car, [&](int n) { return n < activeFrames ? noise(seed) : 0.0f; });
    f.Fill(4 + mod, [&](int n) {
        const float pulse = (n % 200) < 20 ? 0.8f : -0.08f;
        return n < activeFrames ? f.in[4 + mod][n] + pulse : 0.0f;
    });
    return f;
}

float peak(const BrenikFxTestFrames& f, int c, int from, int to) {
    float p = 0.0f;
    for (int n = from; n < to; ++n)
        p = std::max(p, std::fabs(f.Out(c, n)));
    return p;
}

} // namespace

TEST(BrenikFxVocoderTest, SmallVocoderSpeaksTheModulatorThroughTheCarrierOnBothSides) {
    auto fx = makeStartedFx<BrenikFx050Dsp>();
    BrenikFxTestFrames f = busFrames(20000, 0, 1, 20000);
    f.Replacing(*fx);
    EXPECT_GT(peak(f, 0, 5000, 20000), 0.01f);
    for (int n = 0; n < f.frames; ++n)
        ASSERT_EQ(f.Out(0, n), f.Out(1, n));
}

TEST(BrenikFxVocoderTest, BusSelectionAndSensitivity) {
    const struct {
        int mod, car, modBus, carBus, modSens;
        bool heard;
    } cases[] = {
        {0, 1, 0, 1, 50, true}, {2, 3, 2, 3, 50, true}, {0, 1, 2, 3, 50, false},
        {0, 1, 0, 1, 0, false}, // modulator sensitivity 0: envelopes and sibilance stay 0
        {0, 0, 0, 0, 50, true}, // one bus as modulator and carrier
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mod << c.car << c.modBus << c.carBus << c.modSens);
        auto fx = makeStartedFx<BrenikFx051Dsp>();
        setFxStep(*fx, 20, c.modBus);
        setFxStep(*fx, 22, c.carBus);
        setFxStep(*fx, 21, c.modSens);
        setFxStep(*fx, 24, 10);
        BrenikFxTestFrames f = busFrames(12000, c.mod, c.car, 12000);
        f.Replacing(*fx);
        if (c.heard)
            EXPECT_GT(peak(f, 0, 2000, 12000), 0.01f);
        else
            EXPECT_EQ(peak(f, 0, 0, 12000), 0.0f);
    }
}

TEST(BrenikFxVocoderTest, SibilanceLevelAndDModName) {
    auto fx = makeStartedFx<BrenikFx052Dsp>();
    setFxStep(*fx, 24, 10);
    renderSilence(*fx, 6000);
    EXPECT_NEAR(fx->Ram()->common.afLevel[1], 0.998046875f / 16.0f, 1e-4f);
    setFxStep(*fx, 8, 1);
    setFxStep(*fx, 9, -15);
    setFxStep(*fx, 10, 127);
    renderSilence(*fx, 6000);
    EXPECT_NEAR(fx->Ram()->common.afLevel[1], (0.998046875f - 0.9921875f) / 16.0f, 1e-4f);
    char text[64];
    fx->GetParameterName(8, text);
    EXPECT_STREQ(text, "Sibilance Src");
    fx->GetParameterName(21, text);
    EXPECT_STREQ(text, "Sensitivity");
    fx->GetParameterDisplay(22, text, fx->GetParameterDefault(22));
    EXPECT_STREQ(text, "B");
    fx->GetParameterDisplay(20, text, fx->RegulateParameter(20, 3));
    EXPECT_STREQ(text, "D");
    fx->GetParameterDisplay(5, text, 0.5f);
    EXPECT_STREQ(text, "N/A");
    EXPECT_EQ(fx->QuantizeParameter(8, fx->GetParameterDefault(8)), 0);
}

TEST(BrenikFxVocoderTest, FourSmallVocodersDifferOnlyInTheirBands) {
    EXPECT_FLOAT_EQ(BrenikFx050Dsp::sm_mInitRamFx050.bands.bc[0], 0.026364f);
    EXPECT_FLOAT_EQ(BrenikFx051Dsp::sm_mInitRamFx051.bands.bm[3], 0.737876f);
    EXPECT_EQ(BrenikFx052Dsp::sm_mInitRamFx052.bands.a1[3], -0.892578125f);
    EXPECT_EQ(BrenikFx053Dsp::sm_mInitRamFx053.bands.a2[3], 0.115234375f);
    EXPECT_EQ(BrenikFx053Dsp::sm_mInitRamFx053.bands.G[1], -0.875f);
    EXPECT_EQ(BrenikFx050Dsp::sm_mInitRamFx050.in.p1[0], -0.25f);
}

TEST(BrenikFxVocoderTest, DriedOutTheOwnInputPassesAt511Over512WhateverTheBusesCarry) {
    auto fx = makeStartedFx<BrenikFx053Dsp>();
    fx->DryOutEffect();
    renderSilence(*fx, 8000);
    ASSERT_TRUE(fx->IsTimeToChangeEffect());
    BrenikFxTestFrames f = busFrames(4000, 0, 1, 4000);
    f.Fill(0, [](int n) { return 0.5f * std::sin(0.01f * float(n)); });
    f.Replacing(*fx);
    for (int n = 0; n < f.frames; ++n)
        ASSERT_NEAR(f.Out(0, n), 0.998046875f * f.inBuf[0][size_t(n)], 1e-6f);
}

TEST(BrenikFxVocoderTest, StereoVocoderWidthDelayAndDefaults) {
    auto fx = makeStartedFx<BrenikFx054Dsp>();
    const BrenikFxVCDLYRam& s = fx->State();
    EXPECT_EQ(s.W[0], 0.0f); // width 10: two independent vocoders
    EXPECT_EQ(s.D, int(50.0f * 44.1f) + 1);
    EXPECT_FLOAT_EQ(s.fb[1], 0.3f);
    EXPECT_FLOAT_EQ(s.lvl[0], 0.7f);
    setFxStep(*fx, 25, 0);
    EXPECT_EQ(s.W[1], 0.998046875f);
    setFxStep(*fx, 26, 0);
    EXPECT_EQ(s.D, 1);
    setFxStep(*fx, 26, 1000);
    EXPECT_EQ(s.D, 44101);
    EXPECT_EQ(fx->QuantizeParameter(8, fx->GetParameterDefault(8)), 6);
    EXPECT_EQ(fx->QuantizeParameter(9, fx->GetParameterDefault(9)), 8);
    EXPECT_EQ(BrenikFx054Dsp::sm_mInitRamFx054.B.bc[3], BrenikFx051Dsp::sm_mInitRamFx051.bands.bc[3]);
    EXPECT_EQ(BrenikFx055Dsp::sm_mInitRamFx055.A.a2[0], BrenikFx052Dsp::sm_mInitRamFx052.bands.a2[0]);
    EXPECT_EQ(BrenikFx055Dsp::sm_mInitRamFx055.B.G[2], -0.875f);
}

TEST(BrenikFxVocoderTest, StereoVocoderEchoOfALongDelayWrapsModulo32768) {
    auto fx = makeStartedFx<BrenikFx055Dsp>();
    setFxStep(*fx, 26, 1000); // 44101 samples, read 11333 samples back
    setFxStep(*fx, 27, 0);
    setFxStep(*fx, 28, 100);
    renderSilence(*fx, 3000);
    BrenikFxTestFrames f = busFrames(14000, 0, 1, 300);
    f.Replacing(*fx);
    const float direct = peak(f, 0, 0, 400), quiet = peak(f, 0, 8000, 11300);
    const float echo = std::max(peak(f, 0, 11333, 11800), peak(f, 1, 11333, 11800));
    EXPECT_GT(direct, 0.01f);
    EXPECT_GT(echo, 0.5f * direct);
    EXPECT_LT(quiet, 1e-3f * direct);
}

TEST(BrenikFxVocoderTest, StereoVocoderSidesCarryDifferentBandSets) {
    auto fx = makeStartedFx<BrenikFx054Dsp>();
    setFxStep(*fx, 28, 0); // the vocoder sums alone
    BrenikFxTestFrames f = busFrames(12000, 0, 1, 12000);
    f.Replacing(*fx);
    double difference = 0.0, level = 0.0;
    for (int n = 2000; n < f.frames; ++n) {
        difference += std::fabs(f.Out(0, n) - f.Out(1, n));
        level += std::fabs(f.Out(0, n));
    }
    EXPECT_GT(level, 1.0);
    EXPECT_GT(difference, 0.2 * level);
}
