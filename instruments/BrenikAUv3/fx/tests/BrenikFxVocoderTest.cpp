/*
 * Runs single vocoder types on their own work memory, with a pulse-train modulator and a noise
 * carrier placed on the raw bus channels 4 to 7, and judges the two output channels by peaks and
 * sums rather than by stored audio. A test builds the effect, sets steps, renders silence where
 * the levels must settle first, then renders one long block and measures windows of it. Other
 * checks read the effect's state or the static start images directly, with no audio rendered.
 */
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFxVCDLYDsp.h"
#include "fx/BrenikFxVCDRDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// The unsigned product wraps, and reading the result as signed spreads it over -0.7 to 0.7. The
// caller keeps the seed, so a fixed start value gives the same noise in every run.
float vocoderNoise(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return 0.7f * float(int32_t(seed)) / 2147483648.0f;
}

// A vowel-like modulator (a pulse train) on bus `mod` and a noise carrier on bus `car`.
brenikfxtest::Frames busFrames(int frames, int mod, int car, int activeFrames) {
    brenikfxtest::Frames f(frames);
    uint32_t seed = 11;
    // The carrier goes in first because the modulator below adds to what its channel already
    // holds. With mod equal to car the bus then carries noise plus pulses; in the other order the
    // noise would overwrite the pulses.
    f.Fill(4 + car, [&](int n) { return n < activeFrames ? vocoderNoise(seed) : 0.0f; });
    f.Fill(4 + mod, [&](int n) {
        const float pulse = (n % 200) < 20 ? 0.8f : -0.08f;
        return n < activeFrames ? f.in[4 + mod][n] + pulse : 0.0f;
    });
    // The vectors are moved or built in place, so the in and out pointers keep naming the same
    // heap buffers. A copied Frames would point into the buffers of its source.
    return f;
}

// Frame `from` is included and `to` is not; an empty range gives 0. Out does not check its index,
// so `to` must not exceed the frame count.
float peak(const brenikfxtest::Frames& f, int c, int from, int to) {
    float p = 0.0f;
    for (int n = from; n < to; ++n)
        p = std::max(p, std::fabs(f.Out(c, n)));
    return p;
}

} // namespace

TEST(BrenikFxVocoderTest, SmallVocoderSpeaksTheModulatorThroughTheCarrierOnBothSides) {
    auto fx = brenikfxtest::Make<BrenikFx050Dsp>(0.0f);
    brenikfxtest::Frames f = busFrames(20000, 0, 1, 20000);
    f.Replacing(*fx);
    EXPECT_GT(peak(f, 0, 5000, 20000), 0.01f);
    // Equality is exact and covers the onset too, so both sides must carry the very same sum.
    for (int n = 0; n < f.frames; ++n)
        ASSERT_EQ(f.Out(0, n), f.Out(1, n));
}

TEST(BrenikFxVocoderTest, BusSelectionAndSensitivity) {
    // mod and car say where the signals are put, modBus and carBus where the effect listens. The
    // third case feeds buses 0 and 1 while 2 and 3 are selected, so it must stay silent.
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
        auto fx = brenikfxtest::Make<BrenikFx051Dsp>(0.0f);
        brenikfxtest::SetStep(*fx, 20, c.modBus);
        brenikfxtest::SetStep(*fx, 22, c.carBus);
        brenikfxtest::SetStep(*fx, 21, c.modSens);
        brenikfxtest::SetStep(*fx, 24, 10);
        brenikfxtest::Frames f = busFrames(12000, c.mod, c.car, 12000);
        f.Replacing(*fx);
        // A heard case skips the first 2000 frames as onset. A silent one is held to exact zero
        // from frame 0, so even a brief leak fails.
        if (c.heard)
            EXPECT_GT(peak(f, 0, 2000, 12000), 0.01f);
        else
            EXPECT_EQ(peak(f, 0, 0, 12000), 0.0f);
    }
}

TEST(BrenikFxVocoderTest, SibilanceLevelAndDModName) {
    auto fx = brenikfxtest::Make<BrenikFx052Dsp>(0.0f);
    brenikfxtest::SetStep(*fx, 24, 10);
    brenikfxtest::Settle(*fx, 6000);
    // The level is 511/512 divided by 16, about 0.06238; it is read after rendering because it
    // needs time to settle.
    EXPECT_NEAR(fx->Ram()->common.afLevel[1], 0.998046875f / 16.0f, 1e-4f);
    brenikfxtest::SetStep(*fx, 8, 1);
    brenikfxtest::SetStep(*fx, 9, -15);
    brenikfxtest::SetStep(*fx, 10, 127);
    brenikfxtest::Settle(*fx, 6000);
    // The three steps above take 127/128 off the full level, leaving 0.005859375 / 16, about
    // 0.000366. The tolerance of 0.0001 still tells this from zero.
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

// Samples a few coefficients from the static images. Those compared exactly are binary fractions,
// such as -457/512, while the decimal ones allow for float rounding.
TEST(BrenikFxVocoderTest, FourSmallVocodersDifferOnlyInTheirBands) {
    EXPECT_FLOAT_EQ(BrenikFx050Dsp::sm_mInitRamFx050.bands.bc[0], 0.026364f);
    EXPECT_FLOAT_EQ(BrenikFx051Dsp::sm_mInitRamFx051.bands.bm[3], 0.737876f);
    EXPECT_EQ(BrenikFx052Dsp::sm_mInitRamFx052.bands.a1[3], -0.892578125f);
    EXPECT_EQ(BrenikFx053Dsp::sm_mInitRamFx053.bands.a2[3], 0.115234375f);
    EXPECT_EQ(BrenikFx053Dsp::sm_mInitRamFx053.bands.G[1], -0.875f);
    EXPECT_EQ(BrenikFx050Dsp::sm_mInitRamFx050.in.p1[0], -0.25f);
}

TEST(BrenikFxVocoderTest, DriedOutTheOwnInputPassesAt511Over512WhateverTheBusesCarry) {
    auto fx = brenikfxtest::Make<BrenikFx053Dsp>(0.0f);
    fx->DryOutEffect();
    brenikfxtest::Settle(*fx, 8000);
    // The buses are loaded only once the effect reports itself dried out; before that, some of the
    // vocoder could still be in the output.
    ASSERT_TRUE(fx->IsTimeToChangeEffect());
    brenikfxtest::Frames f = busFrames(4000, 0, 1, 4000);
    f.Fill(0, [](int n) { return 0.5f * std::sin(0.01f * float(n)); });
    f.Replacing(*fx);
    for (int n = 0; n < f.frames; ++n)
        ASSERT_NEAR(f.Out(0, n), 0.998046875f * f.inBuf[0][size_t(n)], 1e-6f);
}

TEST(BrenikFxVocoderTest, StereoVocoderWidthDelayAndDefaults) {
    auto fx = brenikfxtest::Make<BrenikFx054Dsp>(0.0f);
    // A reference to the live state, so each check below sees the last SetStep at once, without
    // rendering.
    const BrenikFxVCDLYRam& s = fx->State();
    EXPECT_EQ(s.W[0], 0.0f); // width 10: two independent vocoders
    // The delay counts 44.1 samples per step plus one: the default 50 gives 2206, step 0 gives 1
    // and step 1000 gives 44101.
    EXPECT_EQ(s.D, int(50.0f * 44.1f) + 1);
    EXPECT_FLOAT_EQ(s.fb[1], 0.3f);
    EXPECT_FLOAT_EQ(s.lvl[0], 0.7f);
    brenikfxtest::SetStep(*fx, 25, 0);
    EXPECT_EQ(s.W[1], 0.998046875f);
    brenikfxtest::SetStep(*fx, 26, 0);
    EXPECT_EQ(s.D, 1);
    brenikfxtest::SetStep(*fx, 26, 1000);
    EXPECT_EQ(s.D, 44101);
    EXPECT_EQ(fx->QuantizeParameter(8, fx->GetParameterDefault(8)), 6);
    EXPECT_EQ(fx->QuantizeParameter(9, fx->GetParameterDefault(9)), 8);
    EXPECT_EQ(BrenikFx054Dsp::sm_mInitRamFx054.B.bc[3], BrenikFx051Dsp::sm_mInitRamFx051.bands.bc[3]);
    EXPECT_EQ(BrenikFx055Dsp::sm_mInitRamFx055.A.a2[0], BrenikFx052Dsp::sm_mInitRamFx052.bands.a2[0]);
    EXPECT_EQ(BrenikFx055Dsp::sm_mInitRamFx055.B.G[2], -0.875f);
}

TEST(BrenikFxVocoderTest, StereoVocoderEchoOfTheLongestDelayComesAtItsTime) {
    auto fx = brenikfxtest::Make<BrenikFx055Dsp>(0.0f);
    brenikfxtest::SetStep(*fx, 26, 1000); // 44101 samples, within the line
    brenikfxtest::SetStep(*fx, 27, 0);
    brenikfxtest::SetStep(*fx, 28, 100);
    brenikfxtest::Settle(*fx, 3000);
    // The 300-frame burst returns at 44101 to 44401, inside the 46000 frames rendered. The quiet
    // window ends at 44000, before the echo, and starts at 8000, after the burst has died away.
    brenikfxtest::Frames f = busFrames(46000, 0, 1, 300);
    f.Replacing(*fx);
    const float direct = peak(f, 0, 0, 400), quiet = peak(f, 0, 8000, 44000);
    // The echo may come out on either side, so the louder one counts.
    const float echo = std::max(peak(f, 0, 44101, 44600), peak(f, 1, 44101, 44600));
    EXPECT_GT(direct, 0.01f);
    EXPECT_GT(echo, 0.5f * direct);
    EXPECT_LT(quiet, 1e-3f * direct);
}

TEST(BrenikFxVocoderTest, StereoVocoderSidesCarryDifferentBandSets) {
    auto fx = brenikfxtest::Make<BrenikFx054Dsp>(0.0f);
    brenikfxtest::SetStep(*fx, 28, 0); // the vocoder sums alone
    brenikfxtest::Frames f = busFrames(12000, 0, 1, 12000);
    f.Replacing(*fx);
    double difference = 0.0, level = 0.0;
    for (int n = 2000; n < f.frames; ++n) {
        difference += std::fabs(f.Out(0, n) - f.Out(1, n));
        level += std::fabs(f.Out(0, n));
    }
    // Asks for real sound first, so that the 20 percent difference below is not measured on near
    // silence.
    EXPECT_GT(level, 1.0);
    EXPECT_GT(difference, 0.2 * level);
}
