/*
 * Drives a stereo (015), a ping-pong (016) and a dual mono (017) delay through one shared
 * interface. Values derived from parameters are read from State() straight after a step is set,
 * while echo times, the limit on the line and the glide of the read position need audio to be
 * rendered first. Parameters are addressed by index, and an index can mean different things in
 * different types, so a check holds only for the type it builds.
 */
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFxFIXDLY1Dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using brenikfxtest::SetStep;
using brenikfxtest::Name;

// Parameters 3 to 31 are put at their defaults, so a test spells out only the steps in which it
// differs. Indices 0 to 2 keep what construction and OnFxChanged gave them.
template <class T> std::unique_ptr<T> makeDelay() {
    auto fx = std::make_unique<T>(nullptr, 1024);
    fx->OnFxChanged();
    for (int p = 3; p < 32; ++p)
        fx->SetParameter(p, fx->GetParameterDefault(p), 0);
    return fx;
}

// Renders silence to let the smoothed levels settle, then `frames` of the given input.
void render(BrenikFxDsp& fx, std::vector<float>& l, std::vector<float>& r) {
    // Processing is in place, so l and r come back holding the output, and a test that still needs
    // its input must copy it first. The frame count comes from l alone, so r must be at least as
    // long.
    std::vector<float> sl(4096, 0.0f), sr(4096, 0.0f);
    float* s[2] = {sl.data(), sr.data()};
    fx.ProcessReplacing(s, s, 4096, 0);
    float* io[2] = {l.data(), r.data()};
    fx.ProcessReplacing(io, io, int(l.size()), 0);
}

// The -1 for "nothing found" lies far from any delay expected here, so a missing echo also fails
// the EXPECT_NEAR checks.
int firstAbove(const std::vector<float>& x, int from, float level) {
    for (int i = from; i < int(x.size()); ++i)
        if (std::fabs(x[i]) > level)
            return i;
    return -1;
}

std::string display(BrenikFxDsp& fx, int index) {
    char text[64];
    fx.GetParameterDisplay(index, text, fx.GetParameter(index));
    return text;
}

} // namespace

TEST(BrenikFxFIXDLY1DspTest, DelayFactorSplitsTheTimeBetweenTheSides) {
    // The sides are delay times in milliseconds. Factor step 1 halves the right one and step 22
    // the left one: 256 gives int(11289.6) + 1 = 11290 samples, 128 gives int(5644.8) + 1 = 5645.
    const struct {
        int factor;
        int left, right;
    } cases[] = {{1, 256, 128}, {22, 128, 256}, {0, 256, 256}, {8, 256, 170}};
    for (const auto& c : cases) {
        auto fx = makeDelay<BrenikFx015Dsp>();
        SetStep(*fx, 25, c.factor);
        EXPECT_EQ(fx->State().d[0], int(float(c.left) * 44.1f) + 1) << c.factor;
        EXPECT_EQ(fx->State().d[1], int(float(c.right) * 44.1f) + 1) << c.factor;
    }
    auto fx = makeDelay<BrenikFx015Dsp>();
    SetStep(*fx, 25, 22);
    EXPECT_EQ(display(*fx, 25), "2:1");
    // Stereo and ping-pong have one delay time and one feedback for both lines.
    const auto pingPong = makeDelay<BrenikFx016Dsp>();
    for (BrenikFxFIXDLY1Dsp* type :
         {static_cast<BrenikFxFIXDLY1Dsp*>(fx.get()), static_cast<BrenikFxFIXDLY1Dsp*>(pingPong.get())}) {
        EXPECT_EQ(Name(*type, 23), "Delay Time");
        EXPECT_EQ(Name(*type, 26), "Feedback");
        EXPECT_EQ(Name(*type, 25), "L/R Delay Factor");
    }
    auto dual = makeDelay<BrenikFx017Dsp>();
    EXPECT_EQ(Name(*dual, 23), "[A]Delay Time");
    EXPECT_EQ(Name(*dual, 26), "[A]Feedback");
    // Index 24 is a second delay time only in the dual type; here it must read as reserved and
    // show no value.
    EXPECT_EQ(Name(*fx, 24), "(Reserved)");
    EXPECT_EQ(display(*fx, 24), "N/A");
    EXPECT_EQ(Name(*fx, 12), "Input Level Src");
    EXPECT_EQ(Name(*fx, 18), "Delay Time Value");
    EXPECT_EQ(display(*fx, 20), "60/40");
}

TEST(BrenikFxFIXDLY1DspTest, PingPongEchoesAlternateSidesStartingRight) {
    auto fx = makeDelay<BrenikFx016Dsp>();
    SetStep(*fx, 23, 50); // 2206 samples on both lines (factor 1:1)
    SetStep(*fx, 26, 80);
    SetStep(*fx, 20, 100);
    std::vector<float> l(12000, 0.0f), r(12000, 0.0f);
    // Only the left side gets the impulse, so an echo's side shows its path: right after one pass
    // (2206), left after two (4412).
    l[0] = 0.5f;
    render(*fx, l, r);
    const int d = int(50 * 44.1f) + 1;
    const int firstRight = firstAbove(r, 1, 1e-3f);
    // The search starts at 10 to step over the impulse itself, which sits on this channel.
    const int firstLeft = firstAbove(l, 10, 1e-3f);
    EXPECT_NEAR(firstRight, d, 2);
    EXPECT_NEAR(firstLeft, 2 * d, 2);
    EXPECT_LT(std::fabs(l[d]), 1e-3f);
}

TEST(BrenikFxFIXDLY1DspTest, FeedbackExtremesAndTheLineLimit) {
    auto fx = makeDelay<BrenikFx015Dsp>();
    SetStep(*fx, 26, 100);
    EXPECT_FLOAT_EQ(fx->State().fb[0], 0.998046875f * 0.9346962f);
    EXPECT_EQ(fx->State().fb[1], fx->State().fb[0]);
    SetStep(*fx, 26, -100);
    EXPECT_FLOAT_EQ(fx->State().fb[1], -0.998046875f * 0.9346962f);
    SetStep(*fx, 27, 50); // reserved in the stereo delay: line B keeps A's feedback
    EXPECT_EQ(fx->State().fb[1], fx->State().fb[0]);
    SetStep(*fx, 23, 20);
    std::vector<float> l(20000), r(20000);
    // A full-scale square wave goes round a 20 ms line (about 882 samples) more than twenty times
    // with a feedback of about -0.933, which pushes the sums against the limit.
    for (int i = 0; i < 20000; ++i)
        l[i] = r[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    render(*fx, l, r);
    // The buffer holds 2 x kFrames samples, kFrames for each of the two lines. The permitted range
    // is not symmetric: -1 is allowed, but the top is 1 - 2^-19.
    for (int i = 0; i < 2 * BrenikFxFIXDLY1Dsp::kFrames; ++i) {
        const float x = fx->State().buffer[i];
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 0.9999980926513672f);
    }
    for (float x : l)
        ASSERT_LE(std::fabs(x), 1.0f);
}

TEST(BrenikFxFIXDLY1DspTest, TheLongestDelayIsHeardAtItsTime) {
    auto fx = makeDelay<BrenikFx017Dsp>();
    SetStep(*fx, 23, 500); // 22051 samples, within the line
    SetStep(*fx, 26, 0);
    SetStep(*fx, 21, 11);
    EXPECT_EQ(fx->State().d[0], 22051);
    std::vector<float> l(24000, 0.0f), r(24000, 0.0f);
    l[0] = 0.5f;
    render(*fx, l, r);
    // The earliest sound counts, so a read that wrapped round a shorter line would show up as an
    // echo before 22051.
    EXPECT_NEAR(firstAbove(l, 10, 1e-3f), 22051, 2);
}

TEST(BrenikFxFIXDLY1DspTest, DualMonoIgnoresTheFactorAndShowsItsOwnControls) {
    auto fx = makeDelay<BrenikFx017Dsp>();
    EXPECT_EQ(fx->State().d[0], int(200 * 44.1f) + 1);
    EXPECT_EQ(fx->State().d[1], int(400 * 44.1f) + 1);
    SetStep(*fx, 25, 22);
    EXPECT_EQ(fx->State().d[0], int(200 * 44.1f) + 1);
    EXPECT_EQ(fx->State().d[1], int(400 * 44.1f) + 1);
    // The step written to the reserved factor is not kept: the parameter reads back as 0, and both
    // delay times stay at 8821 and 17641 samples.
    EXPECT_EQ(fx->GetParameter(25), 0.0f);
    EXPECT_EQ(Name(*fx, 8), "(Reserved)");
    EXPECT_EQ(Name(*fx, 27), "[B]Feedback");
    EXPECT_EQ(display(*fx, 21), "6/4");
    EXPECT_FLOAT_EQ(fx->State().fb[1], 0.45f * 0.9346962f);
}

TEST(BrenikFxFIXDLY1DspTest, MixZeroPassesTheInputAtUnityWithoutEchoes) {
    auto fx = makeDelay<BrenikFx015Dsp>();
    SetStep(*fx, 20, 0);
    SetStep(*fx, 23, 20);
    std::vector<float> l(8000), r(8000);
    for (int i = 0; i < 8000; ++i)
        l[i] = r[i] = 0.5f * std::sin(0.05f * float(i));
    // Copied before rendering, because render overwrites l with the output.
    const std::vector<float> x = l;
    render(*fx, l, r);
    // By frame 2000 a 20 ms delay would have come round twice (near 882 and 1764), so an echo left
    // in the mix would disturb the comparison.
    for (int i = 2000; i < 8000; ++i)
        ASSERT_NEAR(l[i], x[i], 0.01f) << i;
}

TEST(BrenikFxFIXDLY1DspTest, NegativeDelayTimeAmountSitsTheReadsAbout419SamplesBack) {
    auto fx = makeDelay<BrenikFx015Dsp>();
    SetStep(*fx, 17, -15);
    EXPECT_EQ(fx->State().target, 511);
    // The target changes with the parameter, but v has to glide there while audio runs; the long
    // silence gives it time to come within 2 of 511.
    std::vector<float> l(60000, 0.0f), r(60000, 0.0f);
    render(*fx, l, r);
    EXPECT_NEAR(fx->State().v, 511.0f, 2.0f);
    SetStep(*fx, 17, 5);
    EXPECT_EQ(fx->State().target, 0);
}
