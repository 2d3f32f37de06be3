/*
 * Checks the distortion effects and the combinations of distortion and delay, by their displays,
 * their level targets and their rendered sound. The tests set parameters by step, call Settle
 * where the smoothed levels must have arrived, and then render. Render works in place, so a test
 * that needs the input afterwards keeps a copy or calls ProcessReplacing with separate buffers.
 * Signals fed to one side only show which input reaches which output.
 */
#include "fx/BrenikFxDST2Dsp.h"
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFxDSTDLYDsp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brenikfxtest;

TEST(BrenikFxDST2DspTest, DisplaysNamesAndEdgeDrive) {
    auto fx = Make<BrenikFx029Dsp>();
    EXPECT_EQ(Display(*fx, 20, 0), "DRY");
    EXPECT_EQ(Display(*fx, 20, 10), "WET");
    EXPECT_EQ(Display(*fx, 20, 3), "7/3");
    EXPECT_EQ(Display(*fx, 21, 1), "ENABLE");
    EXPECT_EQ(Display(*fx, 4, 3), "N/A");
    EXPECT_EQ(Name(*fx, 8), "Hot Spot Src");
    EXPECT_EQ(Name(*fx, 13), "Level Amt");
    EXPECT_EQ(Name(*fx, 3), "(Reserved)");
    // Type 29's hot spot follows the envelope by default.
    EXPECT_EQ(fx->QuantizeParameter(8, fx->GetParameterDefault(8)), 5);
    EXPECT_EQ(fx->QuantizeParameter(9, fx->GetParameterDefault(9)), 5);
    const struct {
        int edge;
        float drive, tolerance;
    } cases[] = {{1, 0.998046875f, 0.0f},
                 {50, 4.92f, 0.01f},
                 {101, 15.91f, 0.01f},
                 {102, 18.62f, 0.01f},
                 {111, 63.50f, 0.01f}};
    for (const auto& c : cases) {
        SetStep(*fx, 22, c.edge);
        // The drive is stored negative, hence the sign. The cases cover both sides of the bend in
        // the curve: one step from 101 to 102 adds about 2.7, while the 51 steps from 50 to 101
        // add only about 11.
        EXPECT_NEAR(-fx->State().drive, c.drive, c.tolerance) << c.edge;
    }
}

TEST(BrenikFxDST2DspTest, EnabledFootswitchFadesToTheDryInput) {
    for (const bool enable : {false, true}) {
        auto fx = Make<BrenikFx030Dsp>();
        SetStep(*fx, 21, enable ? 1 : 0);
        fx->SetParameter(2, 0.0f, 0); // the footswitch off
        std::vector<float> l(20000), r(20000);
        for (size_t i = 0; i < l.size(); ++i)
            l[i] = r[i] = 0.5f * std::sin(0.05f * float(i));
        const std::vector<float> dry = l;
        Render(*fx, l, r);
        float worst = 0.0f;
        // Only the last 1000 frames are compared, after the fade has had 19000 frames to finish.
        // The dry path has a gain of 511/512, so the copy is scaled by that before the comparison.
        for (size_t i = 19000; i < l.size(); ++i)
            worst = std::max(worst, std::fabs(l[i] - 0.998046875f * dry[i]));
        if (enable)
            EXPECT_LT(worst, 1e-6f);
        else
            EXPECT_GT(worst, 0.01f); // the effect stays on whatever the footswitch state
    }
}

TEST(BrenikFxDST2DspTest, HotSpotAboveOneGivesCoefficientZero) {
    auto fx = Make<BrenikFx029Dsp>();
    const BrenikFxDspCommon& c = fx->Ram()->common;
    SetStep(*fx, 8, 0); // no modulation
    SetStep(*fx, 23, 0);
    // The target is (1 - 0.995) * (h - 1) for a hot spot h, and step 0 gives h = 1/512, so it is
    // about -0.00499.
    EXPECT_FLOAT_EQ(c.afLevelTarget[1], (1.0f - 0.995f) * (0.001953125f - 1.0f));
    SetStep(*fx, 23, 100);
    SetStep(*fx, 8, 5);
    SetStep(*fx, 9, 15);
    SetStep(*fx, 10, 127);
    // Step 100 with full positive modulation would push h above 1 and make the target positive; it
    // is held at 0 instead.
    EXPECT_EQ(c.afLevelTarget[1], 0.0f);
    Settle(*fx);
    EXPECT_EQ(fx->Ram()->common.afLevel[1], 0.0f);
}

TEST(BrenikFxDST2DspTest, MonoWetOnBothSidesBoundedAndTinyInputsZeroed) {
    auto fx = Make<BrenikFx029Dsp>();
    SetStep(*fx, 25, 100); // full level, flat high shelf
    SetStep(*fx, 27, 0);
    Settle(*fx);
    std::vector<float> l(4096), r(4096, 0.0f);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = 0.9f * std::sin(0.02f * float(i));
    l[7] = 1e-10f;
    r[9] = -3e-38f;
    // Separate outputs keep the inputs readable, so the zeroing of the two tiny samples in the
    // input buffers can be checked.
    std::vector<float> outL(l.size()), outR(l.size());
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {outL.data(), outR.data()};
    fx->ProcessReplacing(in, out, int(l.size()), 0);
    EXPECT_EQ(l[7], 0.0f);
    EXPECT_EQ(r[9], 0.0f);
    float right = 0.0f;
    for (size_t i = 0; i < l.size(); ++i) {
        ASSERT_LE(std::fabs(outL[i]), 1.0f);
        right = std::max(right, std::fabs(outR[i]));
    }
    EXPECT_GT(right, 0.05f); // the left input's distortion reaches the right output
    // Process adds the clamped result to what the buffer holds.
    std::fill(outL.begin(), outL.end(), 0.75f);
    fx->Process(in, out, int(l.size()), 0);
    float most = 0.0f;
    for (float o : outL)
        most = std::max(most, o);
    // A peak above 1 shows that the sum itself is not clamped. Only the effect's part is limited
    // to 1, which gives the upper bound 0.75 + 1 = 1.75.
    EXPECT_GT(most, 1.0f);
    EXPECT_LE(most, 1.75f);
}

TEST(BrenikFxDSTDLYDspTest, DelayOnTheLeftDistortionOnTheRight) {
    auto fx = Make<BrenikFx043Dsp>();
    SetStep(*fx, 21, 10); // 442 samples
    SetStep(*fx, 20, 11);
    Settle(*fx);
    // Only the left input: the delay on the left; on the right only the clipper's constant.
    std::vector<float> l(2000, 0.0f), r(2000, 0.0f);
    l[0] = 0.5f;
    Render(*fx, l, r);
    // int(10 * 44.1) + 1 = 442, so the impulse returns at that frame with the wet gain 511/512,
    // and the frame before it is still silent.
    EXPECT_NEAR(l[442], 0.998046875f * 0.5f, 1e-3f);
    EXPECT_LT(std::fabs(l[441]), 1e-6f);
    // 507/512 - (511/512)^5 is about -0.0000381, which leaves an offset of roughly -1.9e-6 after
    // the factor 0.05.
    const float constant = (0.990234375f - std::pow(0.998046875f, 5.0f)) * 0.05f;
    EXPECT_NEAR(constant / 0.05f, -0.0000381f, 1e-6f);
    for (float o : r)
        ASSERT_NEAR(o, constant, 2e-6f);
    // Only the right input: no delay at all.
    auto other = Make<BrenikFx044Dsp>();
    SetStep(*other, 21, 0); // a one-sample delay
    SetStep(*other, 20, 11);
    Settle(*other);
    std::fill(l.begin(), l.end(), 0.0f);
    std::fill(r.begin(), r.end(), 0.0f);
    r[0] = 0.5f;
    Render(*other, l, r);
    // Exact zeros show that nothing from the right input enters the delay on the left.
    for (float o : l)
        ASSERT_EQ(o, 0.0f);
    // The impulse comes out in its own frame, but no longer as a plain copy scaled by 511/512.
    EXPECT_GT(std::fabs(r[0] - 0.998046875f * 0.5f), 0.01f);
    // Only l is refilled. r still holds the last output and goes in as the right input, which does
    // not disturb the left side measured here.
    std::fill(l.begin(), l.end(), 0.0f);
    l[0] = 0.5f;
    Render(*other, l, r);
    EXPECT_NEAR(l[1], 0.998046875f * 0.5f, 1e-3f); // Delay Time 0: one sample
    EXPECT_EQ(other->State().sideLength, 1);
    // The mix steps of this type run from 1 (DRY) to 11 (WET), one higher than in type 29, where
    // 7/3 is step 3.
    EXPECT_EQ(Display(*other, 20, 1), "DRY");
    EXPECT_EQ(Display(*other, 20, 4), "7/3");
    EXPECT_EQ(Display(*other, 20, 11), "WET");
}
