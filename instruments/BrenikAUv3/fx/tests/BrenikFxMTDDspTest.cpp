/*
 * Follows a left-only impulse through a delay with two taps, so the output and frame at which it
 * is heard reveal the routing. Types 018, 019 and 020 share the same settings and differ in where
 * the taps cross sides. The remaining tests cover inverted feedback, long delay times and a loop
 * that keeps running while its taps are mixed out.
 */
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFxMTDDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using brenikfxtest::MakeAsConstructed;
using brenikfxtest::SetStep;

// An impulse on the left after the levels have settled; returns both outputs.
void impulse(BrenikFxDsp& fx, std::vector<float>& l, std::vector<float>& r) {
    // The silence comes first so that the levels have stopped moving when the impulse arrives. The
    // buffers are then cleared, which lets a caller pass in vectors still holding the output of an
    // earlier run.
    std::vector<float> sl(4096, 0.0f), sr(4096, 0.0f);
    float* s[2] = {sl.data(), sr.data()};
    fx.ProcessReplacing(s, s, 4096, 0);
    std::fill(l.begin(), l.end(), 0.0f);
    std::fill(r.begin(), r.end(), 0.0f);
    l[0] = 0.5f;
    float* io[2] = {l.data(), r.data()};
    fx.ProcessReplacing(io, io, int(l.size()), 0);
}

// Looks at exactly one frame, so an echo a sample early or late counts as unheard. The index is
// not checked and must lie inside x.
bool heard(const std::vector<float>& x, int at) {
    return std::fabs(x[at]) > 1e-3f;
}

} // namespace

TEST(BrenikFxMTDDspTest, RoutingsOfTheThreeTypes) {
    std::vector<float> l(24000), r(24000);
    // Mind the numbering: d2 = 4411 belongs to parameter 21 and d1 = 6616 to parameter 22. The d1
    // tap is the one that feeds back, so repeats fall on multiples of 6616, and 24000 frames have
    // room for three.
    const int d2 = int(100 * 44.1f) + 1, d1 = int(150 * 44.1f) + 1; // Delay Time 1 and 2
    const auto setUp = [&](BrenikFxDsp& fx) {
        SetStep(fx, 21, 100);
        SetStep(fx, 22, 150);
        SetStep(fx, 20, 100);
    };
    {
        auto fx = MakeAsConstructed<BrenikFx018Dsp>();
        setUp(*fx);
        impulse(*fx, l, r);
        EXPECT_TRUE(heard(l, d1));
        EXPECT_TRUE(heard(l, d2));
        EXPECT_TRUE(heard(l, 2 * d1)); // first repeat through the feedback tap
        EXPECT_FALSE(heard(r, d1));
        EXPECT_FALSE(heard(r, d2));
    }
    {
        auto fx = MakeAsConstructed<BrenikFx019Dsp>(); // the second tap is read crossed
        setUp(*fx);
        impulse(*fx, l, r);
        EXPECT_TRUE(heard(l, d1));
        EXPECT_FALSE(heard(l, d2));
        EXPECT_TRUE(heard(r, d2));
        EXPECT_FALSE(heard(r, d1));
    }
    {
        auto fx = MakeAsConstructed<BrenikFx020Dsp>(); // line inputs written crossed: echoes alternate
        setUp(*fx);
        impulse(*fx, l, r);
        EXPECT_TRUE(heard(r, d1));
        EXPECT_TRUE(heard(r, d2));
        EXPECT_FALSE(heard(l, d1));
        EXPECT_TRUE(heard(l, 2 * d1));
        EXPECT_FALSE(heard(r, 2 * d1));
        // The third pass may land on 19848 or one frame later.
        EXPECT_TRUE(heard(r, 3 * d1) || heard(r, 3 * d1 + 1));
    }
}

TEST(BrenikFxMTDDspTest, FeedbackInvertsAndLongDelaysKeepTheirTime) {
    auto fx = MakeAsConstructed<BrenikFx018Dsp>();
    SetStep(*fx, 23, -100);
    EXPECT_EQ(fx->State().fb[0], -0.998046875f);
    SetStep(*fx, 22, 500); // 22051 samples, within the line
    SetStep(*fx, 21, 500);
    SetStep(*fx, 20, 100);
    // Long enough for the first echo at 22051 and its repeat at 44102.
    std::vector<float> l(2 * 22051 + 100), r(l.size());
    impulse(*fx, l, r);
    // In a line of 16384 frames this delay would wrap and sound at 22051 - 16384 = 5667.
    EXPECT_FALSE(heard(l, 22051 - 16384));
    EXPECT_TRUE(heard(l, 22051));
    EXPECT_GT(l[22051], 0.0f);
    EXPECT_LT(l[2 * 22051], -1e-3f); // the repeat comes back inverted
}

TEST(BrenikFxMTDDspTest, MixZeroRemovesTheTapsWhileTheLoopRuns) {
    auto fx = MakeAsConstructed<BrenikFx018Dsp>();
    // Delays of 20 and 30 ms would put several echoes into the 8000 frames if the taps were still
    // mixed in.
    SetStep(*fx, 21, 20);
    SetStep(*fx, 22, 30);
    SetStep(*fx, 20, 0);
    std::vector<float> l(8000), r(8000);
    impulse(*fx, l, r);
    // Only the shelves' own short tail follows the impulse; no tap is heard.
    for (int i = 100; i < 8000; ++i)
        ASSERT_LT(std::fabs(l[i]), 1e-6f) << i;
    // Silence at the output could also mean a dead loop, so the line's own content is searched for
    // signal.
    float line = 0.0f;
    for (int i = 0; i < 2 * BrenikFxMTDDsp::kFrames; ++i)
        line = std::max(line, std::fabs(fx->State().buffer[i]));
    EXPECT_GT(line, 1e-3f); // the feedback loop still runs
    char text[32];
    fx->GetParameterName(12, text);
    EXPECT_STREQ(text, "Input Level Src");
    fx->GetParameterName(16, text);
    EXPECT_STREQ(text, "(DMod4 Src)");
}
