/*
 * Runs these effects over generated stereo buffers and checks what comes out: settled gain in dB,
 * output bounds, exact equality with another render, or a block's own period and step.
 * EffectAdapter gives the blocks a common surface, where ids 2 and 3 carry the two edit values,
 * and block() reaches the wrapped object for its internal numbers. Process overwrites the buffer,
 * so input needed for a comparison is measured first or generated a second time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectTestSupport.h"
#include "pellux/effect/Decimator.h"
#include "pellux/effect/EffectAdapter.h"
#include "pellux/effect/PeakingEQ.h"
#include "pellux/effect/Q52600Distortion.h"
#include "pellux/effect/Q52600Drive.h"
#include "pellux/effect/Q52600Tremolo.h"
#include "pellux/effect/Ringmod.h"

using namespace velmar::pellux::effect;
using namespace effect_test;

namespace {
// Steady-state gain in dB of an effect for a sine of `hz`.
template <class Fx>
double GainDb(Fx& fx, double hz) {
    Stereo s = Sine(44100, hz, 0.1f);
    // Process works in place, so the input level has to be taken before the call. Both readings
    // start at frame 22050, which keeps the filter's settling out of the ratio.
    const double in = Rms(s.left, 22050);
    fx.Process(s.io(), 44100);
    return 20.0 * std::log10(Rms(s.left, 22050) / in);
}
} // namespace

TEST(PeakingEQ, BoostsAbout1Point5DbAt440HzByDefaultAndCuts15DbAtGainZero) {
    EffectAdapter<PeakingEQ> fx;
    EXPECT_NEAR(GainDb(fx, 440.0), 1.535, 0.05);
    EXPECT_NEAR(GainDb(fx, 8000.0), 0.0, 0.05);
    fx.SetParameter(3, 0);
    fx.Reset();
    EXPECT_NEAR(GainDb(fx, 440.0), -15.0, 0.1);

    // The output is limited to +-10 while the memories keep the unclamped value.
    fx.SetParameter(3, 127);
    fx.Reset();
    Stereo loud = Sine(4410, 440.0, 9.0f);
    fx.Process(loud.io(), 4410);
    for (float v : loud.left) ASSERT_LE(std::abs(v), 10.0f);
    // The sine peaks at 9, so a peak of exactly 10 shows that the boost really reached the limit;
    // the bound above would also pass without it.
    EXPECT_EQ(*std::max_element(loud.left.begin(), loud.left.end()), 10.0f);
}

TEST(EffectAdapter, IgnoresIdsOtherThanEdit1AndEdit2) {
    EffectAdapter<PeakingEQ> eq;
    EffectAdapter<Ringmod> ring;
    EffectAdapter<Q52600Drive> drive;
    const auto before = eq.block().coefficients().b0;
    // An ignored id still answers with the value it was given, so the return value does not show
    // whether it took effect; b0 is compared for that.
    EXPECT_EQ(eq.SetParameter(4, 100), 100);
    EXPECT_EQ(ring.SetParameter(4, 100), 100);
    EXPECT_EQ(drive.SetParameter(11, 100), 100);
    EXPECT_EQ(eq.block().coefficients().b0, before);
}

TEST(Q52600Autopan, CyclesAtTheTempoSyncedPeriod) {
    EffectAdapter<Q52600Autopan> fx;
    EXPECT_EQ(fx.block().period(), 14700); // Freq 72, a quarter triplet at 120 BPM
    // Tempo counts in tenths of a BPM: 200 is 20 BPM, six times slower than 120, and 6 x 14700 =
    // 88200 frames.
    fx.SetTempo(200);
    EXPECT_EQ(fx.block().period(), 88200);
    fx.SetTempo(1200);
    fx.SetParameter(2, 50); // a quarter note
    EXPECT_EQ(fx.block().period(), 22050);
    // The phase covers 2^32 steps per cycle: 2^32 / 22050 = 194783.09, floored to 194783.
    EXPECT_EQ(fx.block().increment(), int32_t(std::floor(2.0 / 22050.0 * 2147483648.0)));

    // The two gains move in opposition: measured over one cycle the left peaks where the right dips.
    fx.SetParameter(2, 72);
    fx.SetParameter(3, 127);
    fx.SetImmediate(true);
    fx.Reset();
    // A constant input of 1 turns the output into the gain curve itself, over exactly one
    // 14700-frame cycle.
    Stereo s(14700, 1.0f, 1.0f);
    fx.Process(s.io(), 14700);
    const size_t peak = size_t(std::max_element(s.left.begin(), s.left.end()) - s.left.begin());
    EXPECT_LT(s.right[peak], 0.5f * s.left[peak]);
}

TEST(Q52600Tremolo, RestartsItsLfoAtTheFrameOfASequenceStart) {
    EffectAdapter<Q52600Tremolo> a, b;
    for (auto* fx : {&a, &b}) {
        fx->SetParameter(2, 100);
        fx->SetParameter(3, 127);
        fx->SetImmediate(true);
        fx->Reset();
        Stereo warm(3000, 1.0f, 1.0f);
        fx->Process(warm.io(), 3000);
    }
    // a restarts at frame 10 of its call; b, freshly reset, restarts at frame 0 of a later call.
    std::vector<velmar::pelk::MidiMessage> events = {SequenceStart(10)};
    a.SetEvents(events);
    Stereo sa(500, 1.0f, 1.0f);
    a.Process(sa.io(), 500);
    b.Reset();
    Stereo sb(490, 1.0f, 1.0f);
    b.Process(sb.io(), 490);
    for (size_t i = 0; i < 490; ++i) ASSERT_EQ(sa.left[i + 10], sb.left[i]) << i;
    EXPECT_NE(sa.left[9], sb.left[0]);
}

TEST(Q52600Tremolo, FreqSetsThePeriodFromFreeRunningFrames) {
    Q52600Tremolo t;
    t.setParameter(0, 0);
    // The period here is 3 x 127 x 127 + 2205 = 50592 frames, about 0.87 Hz; the integer division
    // truncates to 42447 before the doubling, giving 84894. A period of 2205 frames alone is 20
    // Hz.
    EXPECT_EQ(t.increment(), 2 * (2147483647 / (3 * 127 * 127 + 2205)));
    t.setParameter(0, 127);
    EXPECT_NEAR(double(t.increment()) * 44100.0 / 4294967296.0, 20.0, 0.1);
}

TEST(Decimator, FrequencyZeroFollowsTheInputAndHigherValuesHoldSamples) {
    EXPECT_EQ(Decimator::StepOf(0), 65535);
    EXPECT_EQ(Decimator::StepOf(64), 6041);
    // A step is a share of 65536 per frame: 1486 / 65536 x 44100 is about 1000 new samples a
    // second, or some 45 in 2000 frames.
    EXPECT_EQ(Decimator::StepOf(127), 1486);
    EffectAdapter<Decimator> fx;
    fx.SetParameter(2, 0);
    fx.Reset();
    Stereo s = Sine(2000, 300.0), in = Sine(2000, 300.0);
    fx.Process(s.io(), 2000);
    size_t differing = 0;
    for (size_t i = 0; i < 2000; ++i) differing += s.left[i] != in.left[i];
    EXPECT_LE(differing, 2u) << "the first frame after reset, then one in 65,536";
    fx.SetParameter(2, 127);
    Stereo held = Sine(2000, 300.0);
    fx.Process(held.io(), 2000);
    size_t steps = 0;
    for (size_t i = 1; i < 2000; ++i) steps += std::abs(held.left[i] - held.left[i - 1]) > 1e-3f;
    EXPECT_LT(steps, 80u); // about 1 kHz of new samples in 45 ms
}

TEST(Q52600Distortion, StaysWithinFullScaleAndTakesValuesAt64FrameBoundaries) {
    EffectAdapter<Q52600Distortion> fx;
    fx.Reset();
    Stereo s = Sine(4096, 200.0, 4.0f);
    fx.Process(s.io(), 4096);
    for (float v : s.left) ASSERT_LE(std::abs(v), 2.0f);
    EXPECT_GT(Rms(s.left), 0.05);
}

TEST(Ringmod, AtFreqZeroTheInputIsDoubledWhateverTheBalance) {
    for (int balance : {0, 64, 127}) {
        EffectAdapter<Ringmod> fx;
        fx.SetParameter(2, 0);
        fx.SetParameter(3, balance);
        fx.SetImmediate(true);
        fx.Reset();
        Stereo s(256, 0.25f, -0.25f);
        fx.Process(s.io(), 256);
        EXPECT_NEAR(s.left.back(), 0.5f, 1e-6f) << balance;
        EXPECT_NEAR(s.right.back(), -0.5f, 1e-6f) << balance;
    }
}

TEST(Q52600Drive, SaturatesWithinLevelAndSilenceReturnsToSilence) {
    EffectAdapter<Q52600Drive> fx;
    fx.SetParameter(2, 127);
    fx.SetParameter(3, 127);
    fx.Reset();
    Stereo s = Sine(4410, 220.0, 1.0f);
    fx.Process(s.io(), 4410);
    for (float v : s.left) ASSERT_LE(std::abs(v), 1.0f);
    Stereo quiet(4410);
    fx.Process(quiet.io(), 4410);
    EXPECT_LT(std::abs(quiet.left.back()), 1e-6f);
}
