/*
 * Checks the modulated delay effects through their parameter steps and internal state. A test of
 * an effect builds it with brenikfxtest::Make, moves parameters with SetStep, and then reads
 * State() and the level targets in Ram()->common or renders a buffer in place and looks at the
 * samples. Parameter changes show in the state and targets at once, without rendering. The tests
 * of sound instead leave thousands of frames for the smoothed levels to arrive before they
 * measure.
 */
#include "fx/BrenikFxDLYDsp.h"
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFxLfoTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

TEST(BrenikFxDLYDspTest, LfoTablesHoldTheFourShapes) {
    // The shapes lie end to end in one array, 129 points each, so they start at 0, 129, 258 and
    // 387 and the last index is 4 * 129 - 1 = 515.
    const float* t = velmar::breniklib::sm_afLfoTable;
    EXPECT_EQ(t[63] * 512.0f, 511.0f);
    EXPECT_EQ(t[64], t[63]);
    EXPECT_EQ(t[127], 0.0f);
    EXPECT_EQ(t[128], 0.0f);
    EXPECT_EQ(t[129 + 34] * 512.0f, 511.0f);
    EXPECT_EQ(t[258 + 63] * 512.0f, 504.0f);
    EXPECT_EQ(t[258 + 64] * 512.0f, 504.0f);
    EXPECT_EQ(t[387 + 127] * 512.0f, 508.0f);
    EXPECT_EQ(t[515], 0.0f);
}

TEST(BrenikFxDLYDspTest, RateModulationLowersTheIncrementButNeverBelowZero) {
    auto fx = brenikfxtest::Make<BrenikFx021Dsp>(0.0f);
    EXPECT_EQ(fx->State().increment, velmar::breniklib::sm_aiLfoOffsetTable[14]);
    brenikfxtest::SetStep(*fx, 25, 100);
    brenikfxtest::SetStep(*fx, 8, 1);
    brenikfxtest::SetStep(*fx, 9, -15);
    brenikfxtest::SetStep(*fx, 10, 127);
    // The modulation is (-15 * 127) >> 4, and the shift rounds -119.06 down to -120. The positive
    // product further down gives 1905 >> 4 = 119, so the two directions differ by one.
    EXPECT_EQ(fx->State().increment, 1007 - 120);
    brenikfxtest::SetStep(*fx, 25, 1);
    // The base increment is 1 here, and 1 - 120 is held at 0.
    EXPECT_EQ(fx->State().increment, 0);
    brenikfxtest::SetStep(*fx, 9, 15);
    EXPECT_EQ(fx->State().increment, 1 + ((15 * 127) >> 4));
}

TEST(BrenikFxDLYDspTest, CrossoverChorusRightOutputCarriesTheLeftInputOnly) {
    auto fx = brenikfxtest::Make<BrenikFx023Dsp>(0.0f);
    std::vector<float> l(8000, 0.0f), r(8000, 0.0f);
    for (int i = 0; i < 8000; ++i)
        l[i] = 0.5f * std::sin(0.03f * float(i));
    float* io[2] = {l.data(), r.data()};
    fx->ProcessReplacing(io, io, 8000, 0);
    float right = 0.0f;
    // The right input is silent, so a peak here can only come from the left. The first 4000 frames
    // are left out of the measurement.
    for (int i = 4000; i < 8000; ++i)
        right = std::max(right, std::fabs(r[i]));
    EXPECT_GT(right, 0.1f);
}

TEST(BrenikFxDLYDspTest, DepthZeroHoldsTheReadsAtTheirBaseDelay) {
    auto fx = brenikfxtest::Make<BrenikFx021Dsp>(0.0f);
    brenikfxtest::SetStep(*fx, 26, 0);
    brenikfxtest::SetStep(*fx, 22, 10);
    std::vector<float> l(8000, 0.0f), r(8000, 0.0f);
    float* io[2] = {l.data(), r.data()};
    fx->ProcessReplacing(io, io, 4000, 0);
    // Rendering is in place, so l now holds output and must be cleared before the impulse goes in.
    std::fill(l.begin(), l.end(), 0.0f);
    l[0] = 0.5f;
    fx->ProcessReplacing(io, io, 8000, 0);
    int first = -1;
    for (int i = 1; i < 8000 && first < 0; ++i)
        if (std::fabs(l[i]) > 1e-3f)
            first = i;
    // 10 ms is 441 samples at 44.1 kHz and the read lies one further back, so the echo lands at
    // frame 442.
    EXPECT_EQ(first, int(10 * 44.1f) + 1);
}

TEST(BrenikFxDLYDspTest, FootswitchFadesTheChorusPartOut) {
    auto fx = brenikfxtest::Make<BrenikFx022Dsp>(0.0f);
    const auto& common = fx->Ram()->common;
    // A target is stored as 0.005 * T + 0.01, and this solves for the level T. common refers to
    // the live work memory, so the later checks see each change without fetching it again.
    EXPECT_NEAR((common.afLevelTarget[2] - 0.01f) / 0.005f, 0.5f, 1e-4f);
    brenikfxtest::SetStep(*fx, 21, 1); // enabled while the switch is off
    EXPECT_NEAR((common.afLevelTarget[2] - 0.01f) / 0.005f, 0.0f, 1e-4f);
    EXPECT_NEAR((common.afLevelTarget[1] - 0.01f) / 0.005f, 0.998046875f, 1e-4f);
    brenikfxtest::SetStep(*fx, 2, 1);
    EXPECT_NEAR((common.afLevelTarget[3] - 0.01f) / 0.005f, 0.5f, 1e-4f);
}

TEST(BrenikFxDLYDspTest, DisplaysAndTheCombinationTypesOwnSet) {
    auto fx = brenikfxtest::Make<BrenikFx021Dsp>(0.0f);
    // Steps from 0 up are SINE with amount step - 10, negative steps are TRIANGLE with amount
    // -step - 11: -21 gives 10, and -11 gives 0.
    EXPECT_EQ(brenikfxtest::Display(*fx, 27, 0), "SINE -10");
    EXPECT_EQ(brenikfxtest::Display(*fx, 27, 20), "SINE 10");
    EXPECT_EQ(brenikfxtest::Display(*fx, 27, -21), "TRIANGLE 10");
    EXPECT_EQ(brenikfxtest::Display(*fx, 27, -1), "TRIANGLE -10");
    EXPECT_EQ(brenikfxtest::Display(*fx, 25, 1), "0.03");
    EXPECT_EQ(brenikfxtest::Display(*fx, 21, 1), "ENABLE");
    EXPECT_EQ(brenikfxtest::Display(*fx, 20, 3), "N/A");
    brenikfxtest::SetStep(*fx, 27, -11);
    EXPECT_EQ(fx->State().shapeOffset, 258);
    EXPECT_EQ(fx->State().k[0], 0.0f);

    auto flanger = brenikfxtest::Make<BrenikFx042Dsp>(0.0f);
    EXPECT_EQ(flanger->State().dR, 1);
    EXPECT_FLOAT_EQ(flanger->State().fb[1], -0.85f);
    EXPECT_EQ(flanger->State().depth[0], 0.0f); // the left line is a plain delay
    EXPECT_EQ(flanger->State().depth[1], 0.5f * 256.0f);
    EXPECT_EQ(brenikfxtest::Display(*flanger, 20, 6), "5/5");
    char text[32];
    flanger->GetParameterName(28, text);
    EXPECT_STREQ(text, "[B]Feedback");
    flanger->GetParameterName(9, text);
    EXPECT_STREQ(text, "(Reserved)");
    // The combination types' labels: their own where they have one, none at 29 and 30.
    for (const auto& [index, label] :
         {std::pair{22, "mS"}, std::pair{25, "Hz"}, std::pair{26, ""}, std::pair{29, ""}}) {
        // The marker proves that an empty label is really written. Without it, index 29 would pass
        // on the empty text left by index 26.
        text[0] = '?';
        flanger->GetParameterLabel(index, text);
        EXPECT_STREQ(text, label) << index;
    }
    // The on/off switch leaves the combination type's own mix alone.
    brenikfxtest::SetStep(*flanger, 20, 11);
    const float wet = flanger->Ram()->common.afLevelTarget[2];
    brenikfxtest::SetStep(*flanger, 2, 1);
    brenikfxtest::SetStep(*flanger, 2, 0);
    EXPECT_EQ(flanger->Ram()->common.afLevelTarget[2], wet);
}
