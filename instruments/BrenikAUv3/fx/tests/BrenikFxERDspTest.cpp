/*
 * Checks the early reflection effects and their gated variants. For the reflections, parameter
 * changes recompute the tap delays held in State(), and the tests compare these with the
 * millisecond formula or with the first sound after an impulse. For the gate, a key value is
 * measured against a threshold: opening acts at once, closing is put off by the hold time and
 * counted down over the rendered frames. MakeAsConstructed supplies the effects, and silence is
 * rendered to let levels settle or time pass.
 */
#include "BrenikFxTestDsp.h"
#include "fx/BrenikFxERDsp.h"
#include "fx/BrenikFxKRDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using brenikfxtest::MakeAsConstructed;
using brenikfxtest::SetStep;
using brenikfxtest::Name;

void renderSilence(BrenikFxDsp& fx, int frames) {
    std::vector<float> l(size_t(frames), 0.0f), r(size_t(frames), 0.0f);
    float* io[2] = {l.data(), r.data()};
    fx.ProcessReplacing(io, io, frames, 0);
}

} // namespace

TEST(BrenikFxERDspTest, ReflectionsClampAt31259AndComeBackWhenShortened) {
    auto fx = MakeAsConstructed<BrenikFx010Dsp>();
    SetStep(*fx, 20, 200);
    SetStep(*fx, 21, 80);
    const auto& t = fx->State().t;
    // A tap is int(milliseconds * 44.1) + 1 samples, where the milliseconds are factor * decay +
    // pre delay. Reflection 0 has factor 0, so only the 200 ms remain: 8821.
    EXPECT_EQ(t[0], int(200 * 44.1f) + 1);
    EXPECT_EQ(t[24], 31259);
    EXPECT_EQ(t[23], 31259); // 9.2 x 80 + 200 ms = 936 ms is past the limit too
    EXPECT_EQ(t[10], int((3.912f * 80.0f + 200.0f) * 44.1f) + 1);
    SetStep(*fx, 20, 0);
    // Without the pre delay the last reflection still lies at 789.2 ms, about 34800 samples, so it
    // stays at the limit.
    EXPECT_EQ(t[24], int((9.865f * 80.0f) * 44.1f) + 1 >= 31259 ? 31259 : int((9.865f * 80.0f) * 44.1f) + 1);
    SetStep(*fx, 21, 40);
    // 394.6 ms gives 17402. The tap is worked out from the parameters again, not scaled from the
    // clamped value.
    EXPECT_EQ(t[24], int(9.865f * 40.0f * 44.1f) + 1);
}

TEST(BrenikFxERDspTest, PreDelayKeepsTheAllPassDelaysAndDecayMovesThem) {
    auto fx = MakeAsConstructed<BrenikFx011Dsp>();
    const auto& s = fx->State();
    EXPECT_EQ(s.D[0], int(40 * 11.686499f) + 1);
    EXPECT_EQ(s.D[3], int(40 * 2.53575f) + 1);
    SetStep(*fx, 20, 150);
    // The all-pass delays depend on the decay time alone: int(40 * 11.686499) + 1 = 468 before and
    // after the pre delay changes.
    EXPECT_EQ(s.D[0], int(40 * 11.686499f) + 1);
    EXPECT_EQ(s.t[1], int((0.298f * 40.0f + 150.0f) * 44.1f) + 1);
    SetStep(*fx, 21, 1);
    EXPECT_EQ(s.D[0], int(11.686499f) + 1);
    // Both taps carry the same + 1, which cancels in the difference.
    EXPECT_EQ(s.t[24] - s.t[0], int((9.865f + 150.0f) * 44.1f) - int(150.0f * 44.1f));
    EXPECT_EQ(Name(*fx, 21), "Decay Time");
    EXPECT_EQ(fx->GetParameterDefault(3), 0.5f);
}

TEST(BrenikFxERDspTest, SetRamRestoresTheDefaultsWithoutTouchingTheTaps) {
    auto fx = MakeAsConstructed<BrenikFx012Dsp>();
    SetStep(*fx, 20, 100);
    SetStep(*fx, 21, 10);
    const int32_t tap = fx->State().t[5];
    fx->SetRam(fx->Ram());
    // The parameters are back at their defaults, but the taps keep the delays of the earlier
    // settings until a delay parameter is set.
    EXPECT_EQ(fx->State().t[5], tap);
    SetStep(*fx, 22, 0); // a shelf change leaves the taps
    EXPECT_EQ(fx->State().t[5], tap);
    SetStep(*fx, 20, 20);
    // The tap now uses the default decay of 40, not the 10 set before SetRam: 97.88 ms gives 4317.
    EXPECT_EQ(fx->State().t[5], int((1.947f * 40.0f + 20.0f) * 44.1f) + 1);
}

TEST(BrenikFxERDspTest, ImpulseMakesTheFirstReflectionAtThePreDelayAndStaysInRange) {
    auto fx = MakeAsConstructed<BrenikFx010Dsp>();
    SetStep(*fx, 3, 100);
    renderSilence(*fx, 4096);
    std::vector<float> l(4000, 0.0f), r(4000, 0.0f);
    l[0] = 0.5f;
    float* io[2] = {l.data(), r.data()};
    fx->ProcessReplacing(io, io, 4000, 0);
    int first = -1;
    for (int i = 1; i < 4000 && first < 0; ++i)
        if (l[i] != 0.0f || r[i] != 0.0f)
            first = i;
    EXPECT_EQ(first, int(20 * 44.1f) + 1); // Pre Delay 20 ms, reflection 0 has factor 0

    std::vector<float> a(40000), b(40000);
    // A full-scale square wave, three frames at each sign, drives the sum of the reflections hard
    // for longer than the 31259 samples of the longest possible tap.
    for (int i = 0; i < 40000; ++i)
        a[i] = b[i] = (i / 3) % 2 ? 1.0f : -1.0f;
    float* loud[2] = {a.data(), b.data()};
    fx->ProcessReplacing(loud, loud, 40000, 0);
    for (int i = 0; i < 40000; ++i) {
        ASSERT_LE(std::fabs(a[i]), 1.0f);
        ASSERT_LE(std::fabs(b[i]), 1.0f);
    }
}

TEST(BrenikFxKRDspTest, TheGateOpensAtTheThresholdAndClosesAfterTheHoldAcrossBlocks) {
    auto fx = MakeAsConstructed<BrenikFx013Dsp>();
    EXPECT_EQ(fx->QuantizeParameter(8, fx->GetParameter(8)), 6); // key source KEYDN
    EXPECT_EQ(Name(*fx, 8), "Key Source");
    EXPECT_EQ(Name(*fx, 9), "(No Amt)");
    EXPECT_EQ(Name(*fx, 5), "(Reserved)");
    EXPECT_FALSE(fx->IsGateOpen());
    fx->SetParameter(10, 1.0f, 0);
    EXPECT_TRUE(fx->IsGateOpen());
    EXPECT_EQ(fx->State().gateIn, 0.03125f);
    renderSilence(*fx, 2048);
    // G follows G = 0.9375 * G + gateIn, so with 0.03125 going in it settles at 0.03125 / 0.0625 =
    // 0.5.
    EXPECT_NEAR(fx->State().G, 0.5f, 1e-6f);

    fx->SetParameter(10, 0.0f, 5); // hold 10: closes 4410 samples later, at 4415
    EXPECT_FALSE(fx->IsGateOpen());
    EXPECT_EQ(fx->PendingClose(), 4415);
    for (int block = 0; block < 137; ++block) {
        renderSilence(*fx, 32);
        // Clearing the events after each block shows that the pending close is not lost with them.
        // The blocks cover 137 * 32 = 4384 frames, which leaves 31 to go.
        fx->ClearAllEvents();
    }
    EXPECT_NEAR(fx->State().G, 0.5f, 1e-6f);
    EXPECT_EQ(fx->State().gateIn, 0.03125f);
    renderSilence(*fx, 32); // frame 31 of this block is frame 4415
    EXPECT_EQ(fx->State().gateIn, 0.0f);
    // Frame 4415 itself already decays once, and the four frames after it make five steps in all.
    EXPECT_NEAR(fx->State().G, 0.5f * 0.9375f, 1e-6f);
    renderSilence(*fx, 4);
    EXPECT_NEAR(fx->State().G, 0.5f * std::pow(0.9375f, 5.0f), 1e-6f);
}

TEST(BrenikFxKRDspTest, ZeroThresholdOpensOnAnyKeyAndZeroHoldClosesBeforeTheBlock) {
    auto fx = MakeAsConstructed<BrenikFx014Dsp>();
    SetStep(*fx, 8, 0); // source NONE: K = 0
    EXPECT_FALSE(fx->IsGateOpen());
    SetStep(*fx, 23, 0);
    // With K = 0 and a threshold of 0 the gate opens, so reaching the threshold is enough.
    EXPECT_TRUE(fx->IsGateOpen());
    SetStep(*fx, 23, 50);
    EXPECT_FALSE(fx->IsGateOpen());
    EXPECT_EQ(fx->PendingClose(), int(30 * 441.0f));
    SetStep(*fx, 23, 0); // reopening cancels the pending close
    EXPECT_EQ(fx->PendingClose(), -1);
    SetStep(*fx, 22, 0);
    SetStep(*fx, 23, 50);
    // With a hold of 0 the close is due at offset 0. Had it come one frame later, G would have
    // risen to 0.03125.
    EXPECT_EQ(fx->PendingClose(), 0);
    renderSilence(*fx, 1);
    EXPECT_EQ(fx->State().gateIn, 0.0f);
    EXPECT_EQ(fx->State().G, 0.0f); // it dropped before the first frame
}

TEST(BrenikFxKRDspTest, AFullEventListDropsItsLastEventForTheClose) {
    auto fx = MakeAsConstructed<BrenikFx013Dsp>();
    fx->SetParameter(10, 1.0f, 0);
    SetStep(*fx, 22, 0);
    int32_t word = 0;
    // 1024 events fill the list, and the value shows how many were applied: the last one queued
    // would leave 1023.
    for (int i = 0; i < 1024; ++i)
        fx->AddEventInt(10, &word, i);
    // The hold is 0, so the close is due at offset 3, ahead of the queued events at offset 10.
    fx->SetParameter(10, 0.0f, 3);
    renderSilence(*fx, 32);
    EXPECT_EQ(word, 1022); // the last queued event made room for the close
    EXPECT_EQ(fx->State().gateIn, 0.0f);
}
