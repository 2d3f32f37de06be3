/*
 * Tests a compressor whose detector listens to its own input or to the raw buses, with bus A on
 * channel 4 and bus B on channel 5. The state words are checked right after their steps, the
 * detector by its envelope after a run, and the gain by comparing input and output energy. The
 * last test goes beyond this effect and builds a list of types through the factory to check how
 * they treat tiny inputs.
 */
#include "fx/BrenikFx049Dsp.h"
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFx.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BrenikFx049DspTest, ParameterWordsFollowTheirSteps) {
    auto fx = brenikfxtest::Make<BrenikFx049Dsp>(0.0f);
    const BrenikFx049Ram& s = fx->State();
    EXPECT_FLOAT_EQ(s.O, 14.0f * 0.2f); // Output Level 20
    brenikfxtest::SetStep(*fx, 25, 100);
    // Step 100 counts as 511/512 instead of 1, so the level is 14 x 0.998046875 = 13.97265625.
    EXPECT_EQ(s.O, 13.97265625f);
    brenikfxtest::SetStep(*fx, 24, 1);
    EXPECT_EQ(s.z, 0.0f);
    brenikfxtest::SetStep(*fx, 24, 100);
    // The value is -(step - 1) / 512, hence 0 at step 1 and -99/512 at step 100.
    EXPECT_EQ(s.z, -99.0f / 512.0f);
    brenikfxtest::SetStep(*fx, 22, 0);
    EXPECT_EQ(s.R, 0.998046875f);
    brenikfxtest::SetStep(*fx, 21, 50);
    EXPECT_EQ(s.S, 0.5f);
    brenikfxtest::SetStep(*fx, 20, 2); // BUS C+D
    EXPECT_EQ(s.n[0], 0);
    // All ones (-1) mark a selected bus and 0 an unselected one. Buses A to D have indices 0 to 3,
    // so C is index 2 and D is index 3.
    EXPECT_EQ(s.p[2], -1);
    EXPECT_EQ(s.q[3], -1);
    EXPECT_EQ(s.p[3], 0);
    EXPECT_EQ(s.q[2], 0);
}

TEST(BrenikFx049DspTest, OneBusDrivesTheDetectorTwiceAndNormalIgnoresTheBuses) {
    const auto envelope = [](int source, float a, float b) {
        auto fx = brenikfxtest::Make<BrenikFx049Dsp>(0.0f);
        brenikfxtest::SetStep(*fx, 20, source);
        brenikfxtest::Frames f(3000);
        f.Fill(4, [&](int n) { return a * std::sin(0.05f * float(n)); });
        f.Fill(5, [&](int n) { return b * std::sin(0.05f * float(n)); });
        f.Replacing(*fx);
        return fx->State().v;
    };
    // The later checks can demand exact equality because 0.6 + 0.6 from A and B gives the detector
    // the same samples as 2 x 0.6 from one bus.
    const float pair = envelope(1, 0.6f, 0.6f);
    EXPECT_GT(pair, 0.01f);
    EXPECT_EQ(envelope(3, 0.6f, 0.0f), pair); // "BUS A": 2 x A
    EXPECT_EQ(envelope(4, 0.0f, 0.6f), pair);
    EXPECT_EQ(envelope(0, 0.6f, 0.6f), 0.0f); // own input silent
    EXPECT_EQ(envelope(5, 0.6f, 0.6f), 0.0f); // bus C silent
}

TEST(BrenikFx049DspTest, LoudInputIsTurnedDownAndQuietInputUp) {
    const auto gain = [](float amplitude) {
        auto fx = brenikfxtest::Make<BrenikFx049Dsp>(0.0f);
        brenikfxtest::Frames f(30000);
        const auto tone = [&](int n) {
            return amplitude * std::sin(2.0f * 3.14159265f * 220.0f * float(n) / 44100.0f);
        };
        f.Fill(0, tone);
        f.Fill(1, tone);
        f.Replacing(*fx);
        double in = 0.0, out = 0.0;
        // The gain is the square root of the energy ratio over the last 10000 samples, about 50
        // periods of 220 Hz. The first 20000 give the effect level and the envelope time to
        // settle.
        for (int n = 20000; n < f.frames; ++n) {
            in += double(f.inBuf[0][size_t(n)]) * f.inBuf[0][size_t(n)];
            out += double(f.Out(0, n)) * f.Out(0, n);
        }
        return std::sqrt(out / in);
    };
    const double quiet = gain(0.05f), loud = gain(0.9f);
    // At the defaults the gain falls from about 0.93 at -26 dB to about 0.2 at full level.
    EXPECT_GT(quiet, 0.8);
    EXPECT_LT(loud, 0.3);
    EXPECT_GT(quiet, 3.0 * loud);
}

TEST(BrenikFx049DspTest, DriedOutTheOutputIs511Over512OfTheInput) {
    auto fx = brenikfxtest::Make<BrenikFx049Dsp>(0.0f);
    // The effect is brought up to its full level first, so that drying it out has a real fade to
    // complete.
    brenikfxtest::Settle(*fx, 2000);
    fx->DryOutEffect();
    brenikfxtest::Settle(*fx, 8000);
    ASSERT_TRUE(fx->IsTimeToChangeEffect());
    ASSERT_LT(fx->EffectLevel(), 1e-6f); // the smoother stops a few ulps of 0.01 above 0
    brenikfxtest::Frames f(256);
    f.Fill(0, [](int n) { return 0.5f * std::sin(0.1f * float(n)); });
    f.Fill(1, [](int n) { return -0.3f * std::sin(0.07f * float(n)); });
    // Bus A carries a full-scale signal too, and the expected output contains none of it.
    f.Fill(4, [](int n) { return std::sin(0.3f * float(n)); });
    f.Replacing(*fx);
    for (int n = 0; n < f.frames; ++n) {
        ASSERT_NEAR(f.Out(0, n), 0.998046875f * f.inBuf[0][size_t(n)], 1e-6f);
        ASSERT_NEAR(f.Out(1, n), 0.998046875f * f.inBuf[1][size_t(n)], 1e-6f);
    }
}

TEST(BrenikFx049DspTest, ControlSourceNamesAndHiddenDryWet) {
    auto fx = brenikfxtest::Make<BrenikFx049Dsp>(0.0f);
    char text[64];
    const struct {
        int step;
        const char* name;
    } sources[] = {{0, "NORMAL"}, {1, "BUS A+B"}, {3, "BUS A"}, {6, "BUS D"}};
    for (const auto& c : sources) {
        fx->GetParameterDisplay(20, text, fx->RegulateParameter(20, c.step));
        EXPECT_STREQ(text, c.name);
    }
    fx->GetParameterDisplay(4, text, 0.5f);
    EXPECT_STREQ(text, "N/A");
    fx->GetParameterName(6, text);
    EXPECT_STREQ(text, "(Reserved)");
    fx->GetParameterName(8, text);
    EXPECT_STREQ(text, "(DMod2 Src)");
    fx->GetParameterDisplay(23, text, fx->GetParameterDefault(23));
    EXPECT_STREQ(text, "      1");
}

// Not only this type: every type built beside it zeroes inputs under 2^-31 in place.
TEST(BrenikFx049DspTest, EveryNewTypeZeroesTinyInputsInPlace) {
    for (int type : {24, 28, 36, 47, 48, 49, 50, 51, 52, 53, 54, 55}) {
        SCOPED_TRACE(type);
        // The effect is created on this block and works in it, so the block is allocated first and
        // freed only after the effect is deleted.
        tagBrenikFxDspRam* ram = BrenikFxDsp::AllocDspRam();
        BrenikFxDsp* fx = CreateBrenikFxDsp(type, 0, ram, 1024);
        fx->SetRam(ram);
        fx->Reset();
        fx->OnFxChanged();
        // Writing the defaults of parameters 3 to 31 puts each type in its default setting before
        // it renders.
        for (int p = 3; p < 32; ++p)
            fx->SetParameter(p, fx->GetParameterDefault(p), 0);
        brenikfxtest::Frames f(64);
        // Both values lie under 2^-31, about 4.66e-10, but only 1e-39 is a denormal; -3e-10 is a
        // normal float, so flushing denormals alone would not pass.
        for (int c : {0, 1, 4, 5, 6, 7})
            f.Fill(c, [](int n) { return n % 2 ? 1e-39f : -3e-10f; });
        f.Replacing(*fx);
        // The own inputs; the raw buses too in the types that read them.
        for (int c : {0, 1, 4, 5, 6, 7})
            for (int n = 0; n < f.frames && (c < 4 || type >= 49); ++n)
                ASSERT_EQ(f.in[size_t(c)][n], 0.0f) << c << " " << n;
        delete fx;
        BrenikFxDsp::FreeDspRam(ram);
    }
}
