/*
 * Tests effects that run a delay on the left channel and a reverb on the right. One test sends a
 * noise-like burst into one side at a time and uses tailOf to look for sound on either output
 * after the burst; the other checks how parameter steps turn into state values.
 */
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFxRVBDLYDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using brenikfxtest::MakeAsConstructed;
using brenikfxtest::SetStep;

// Largest output after a burst on one side only, measured after the burst ends.
float tailOf(BrenikFxDsp& fx, bool leftBurst, bool leftOutput) {
    // Input and output share these buffers. The peak is taken from frame 2100, 100 frames after
    // the burst ends, so the burst's own dry signal does not count. The effect keeps its lines
    // afterwards, so a later call on the same instance starts with this tail still inside.
    std::vector<float> l(30000, 0.0f), r(30000, 0.0f);
    for (int i = 0; i < 2000; ++i)
        (leftBurst ? l : r)[size_t(i)] = (i % 5 < 2) ? 0.8f : -0.8f;
    float* io[2] = {l.data(), r.data()};
    fx.ProcessReplacing(io, io, 30000, 0);
    float peak = 0.0f;
    for (int i = 2100; i < 30000; ++i)
        peak = std::max(peak, std::fabs((leftOutput ? l : r)[size_t(i)]));
    return peak;
}

} // namespace

TEST(BrenikFxRVBDLYDspTest, LeftIsTheDelayAndRightTheReverbWithoutCrossing) {
    {
        auto fx = MakeAsConstructed<BrenikFx039Dsp>();
        EXPECT_GT(tailOf(*fx, true, true), 0.05f); // the delay's echoes
        EXPECT_EQ(tailOf(*fx, true, false), 0.0f); // nothing reaches the reverb
    }
    {
        // A new instance, because echoes left from the left-side burst would break the exact zero
        // expected on the left output.
        auto fx = MakeAsConstructed<BrenikFx039Dsp>();
        EXPECT_GT(tailOf(*fx, false, false), 1e-3f); // the reverb's tail
        EXPECT_EQ(tailOf(*fx, false, true), 0.0f);   // nothing reaches the delay
    }
}

TEST(BrenikFxRVBDLYDspTest, ParameterSteps) {
    auto fx = MakeAsConstructed<BrenikFx040Dsp>();
    EXPECT_EQ(fx->State().p2, 1); // Pre Delay 0: one sample behind the write position
    SetStep(*fx, 22, 100);
    EXPECT_FLOAT_EQ(fx->State().fbD, 0.966796875f * 0.998046875f);
    SetStep(*fx, 20, 1);
    EXPECT_EQ(fx->State().mD, 0.0f);
    SetStep(*fx, 20, 11);
    EXPECT_EQ(fx->State().mD, 0.998046875f);
    SetStep(*fx, 23, 35);
    // The mapping is curved: step 35 gives 118/512, about 0.23, not 0.35.
    EXPECT_FLOAT_EQ(fx->State().mR, 0.23046875f);
    SetStep(*fx, 21, 500);
    // 500 ms is 22050 samples, plus one.
    EXPECT_EQ(fx->State().delay, 22051);
    SetStep(*fx, 24, 100);
    // 100 ms is 4410 samples, and int(610.785 + 1) adds 611, which makes 5021.
    EXPECT_EQ(fx->State().p3, 4410 + int(1385 * 0.441f + 1.0f));
    EXPECT_EQ(BrenikFx039Dsp::sm_afRTTable039.v[2][15] * 1024.0f, -1002.0f);
    EXPECT_EQ(BrenikFx040Dsp::sm_afHDTable040.v[3][15] * 1024.0f, 732.0f);
    char text[32];
    fx->GetParameterDisplay(20, text, fx->RegulateParameter(20, 6));
    EXPECT_STREQ(text, "5/5");
    fx->GetParameterName(4, text);
    EXPECT_STREQ(text, "(Reserved)");
}
