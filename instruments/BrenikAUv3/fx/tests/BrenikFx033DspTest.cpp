#include "fx/BrenikFx033Dsp.h"
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFx046Dsp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brenikfxtest;

// With Acceleration 1 and one unit of increment between the speeds, the rotor takes 16
// steps of 4096, one every 95 samples: 1,520 samples to the fast speed.
TEST(BrenikFx033DspTest, AcceleratesToTheFastSpeedInSteps) {
    auto fx = Make<BrenikFx033Dsp>();
    SetStep(*fx, 23, 1);
    SetStep(*fx, 24, 10);
    SetStep(*fx, 25, 11); // increments 10 and 11
    Settle(*fx, 1000);
    EXPECT_EQ(fx->State().speed, 0); // the default source sits at 0: slow
    SetStep(*fx, 10, 127);           // wheel and aftertouch full
    EXPECT_EQ(fx->State().target, 65536);
    Settle(*fx, 95 - fx->State().counter); // up to the next step
    EXPECT_EQ(fx->State().speed, 4096);
    Settle(*fx, 95 * 14);
    EXPECT_EQ(fx->State().speed, 15 * 4096);
    Settle(*fx, 95);
    EXPECT_EQ(fx->State().speed, 65536);
    Settle(*fx, 95 * 3);
    EXPECT_EQ(fx->State().speed, 65536); // and stays there
    // Acceleration 3 does not divide the distance: the rotor still stops on the target.
    SetStep(*fx, 23, 3);
    SetStep(*fx, 10, 0);
    Settle(*fx, 95 * 8);
    EXPECT_EQ(fx->State().speed, 0);
}

TEST(BrenikFx033DspTest, DopplerDepthAndUnmodulatedDrum) {
    auto fx = Make<BrenikFx033Dsp>();
    SetStep(*fx, 22, 0);
    EXPECT_EQ(fx->State().dopDepth[0], 4.0f);
    SetStep(*fx, 22, 15);
    EXPECT_EQ(fx->State().dopDepth[1], 64.0f);
    EXPECT_EQ(Name(*fx, 9), "(Reserved)");
    EXPECT_EQ(Name(*fx, 10), "Rotor Speed Value");
    EXPECT_EQ(Display(*fx, 24, 25), Display(*fx, 25, 25));
    // A steady input passes only the drum: the output stands still while the rotor turns.
    SetStep(*fx, 24, 100);
    Settle(*fx);
    std::vector<float> l(40000, 0.25f), r(40000, 0.25f);
    Render(*fx, l, r);
    float lo = 1.0f, hi = -1.0f;
    for (size_t i = 30000; i < l.size(); ++i) {
        lo = std::min(lo, l[i]);
        hi = std::max(hi, l[i]);
    }
    EXPECT_LT(hi - lo, 1e-4f);
    EXPECT_GT(std::fabs(hi - 0.25f), 1e-3f); // the drum path, not the dry input
}

TEST(BrenikFx046DspTest, DelayOnTheLeftRotorOnTheRight) {
    auto fx = Make<BrenikFx046Dsp>();
    SetStep(*fx, 21, 0);
    SetStep(*fx, 20, 11);
    Settle(*fx);
    std::vector<float> l(4096, 0.0f), r(4096, 0.0f);
    l[0] = 0.5f;
    Render(*fx, l, r);
    EXPECT_NEAR(l[1], 0.998046875f * 0.5f, 1e-3f); // Delay Time 0: one sample
    for (float o : r)
        ASSERT_EQ(o, 0.0f);
    std::fill(l.begin(), l.end(), 0.0f);
    std::fill(r.begin(), r.end(), 0.0f);
    Settle(*fx);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = 0.5f * std::sin(0.2f * float(i));
    Render(*fx, l, r);
    float right = 0.0f;
    for (size_t i = 0; i < l.size(); ++i) {
        ASSERT_EQ(l[i], 0.0f);
        right = std::max(right, std::fabs(r[i]));
    }
    EXPECT_GT(right, 0.05f);
    EXPECT_EQ(Name(*fx, 8), "Rotor Speed Src");
    EXPECT_EQ(fx->QuantizeParameter(8, fx->GetParameterDefault(8)), 12);
}
