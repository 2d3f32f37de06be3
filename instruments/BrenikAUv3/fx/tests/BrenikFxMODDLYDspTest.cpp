#include "fx/BrenikFxMODDLYDsp.h"
#include "BrenikFxTestDsp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brenikfxtest;

TEST(BrenikFxMODDLYDspTest, ModulatedDelayRangeAndDisplays) {
    auto fx = Make<BrenikFx038Dsp>();
    SetStep(*fx, 20, 0);
    SetStep(*fx, 22, 100);
    const BrenikFxMODDLYRam& s = fx->State();
    EXPECT_EQ(s.fDelay[0], 1);
    EXPECT_EQ(s.fDelay1[0], 2);
    EXPECT_EQ(s.fDepth[0], 255.5f);
    // The triangle peaks at 63/64: the tap runs between 1 and about 252 samples.
    EXPECT_NEAR(float(s.fDelay[0]) + s.fDepth[0] * 0.984375f, 252.5f, 0.01f);
    EXPECT_EQ(s.polarity[0], -1.0f); // type 38 subtracts the dry signal
    EXPECT_NEAR(s.fFb[0], -0.9f * 0.9346962f, 1e-6f);
    EXPECT_EQ(Display(*fx, 24, 0), "DRY");
    EXPECT_EQ(Display(*fx, 24, 100), "WET");
    EXPECT_EQ(Display(*fx, 24, 30), "70/30");
    EXPECT_EQ(Display(*fx, 26, 1), "ENABLE");
    EXPECT_EQ(Display(*fx, 21, 100), "30.00");
}

// With [D]Fsw Sample enabled and the footswitch off, the delay line records nothing new
// and its content decays by 511/512 a pass.
TEST(BrenikFxMODDLYDspTest, FrozenLineLoopsAndDecays) {
    auto fx = Make<BrenikFx037Dsp>();
    SetStep(*fx, 24, 100); // only the delay taps
    SetStep(*fx, 25, 100); // 4411 samples
    SetStep(*fx, 27, 0);
    SetStep(*fx, 26, 1);
    Settle(*fx);
    std::vector<float> l(4411, 0.0f), r(4411, 0.0f);
    l[0] = r[0] = 0.5f;
    Render(*fx, l, r);
    fx->SetParameter(2, 0.0f, 0); // the footswitch off: the line freezes
    float peaks[6] = {};
    for (float& peak : peaks) {
        std::fill(l.begin(), l.end(), 0.3f); // new input is not recorded
        std::fill(r.begin(), r.end(), 0.3f);
        Render(*fx, l, r);
        for (float o : l) // the dry part cancels at full effect level: o = (511/512)^2 x tap
            peak = std::max(peak, std::fabs(o));
    }
    EXPECT_GT(peaks[5], 0.05f);
    EXPECT_NEAR(peaks[5] / peaks[4], 0.998046875f, 1e-4f);
    // Open again: the line records the steady input and the loop is overwritten.
    fx->SetParameter(2, 1.0f, 0);
    for (int pass = 0; pass < 4; ++pass) {
        std::fill(l.begin(), l.end(), 0.0f);
        std::fill(r.begin(), r.end(), 0.0f);
        Render(*fx, l, r);
    }
    float rest = 0.0f;
    for (float o : l)
        rest = std::max(rest, std::fabs(o));
    EXPECT_LT(rest, 1e-3f);
}
