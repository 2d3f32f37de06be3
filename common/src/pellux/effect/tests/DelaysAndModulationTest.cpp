/*
 * Checks delay, reverb and modulation effects by their exposed targets and by short renders. The
 * ones that need delay lines are built through WithMemory, which supplies a SharedDelayMemory and
 * leaves the effect reset and ready; the talking modulator and BastelFxITamslEffects stand alone.
 * A setter moves a target at once, while the value in use may glide to it during Process, so cases
 * read the target, switch to immediate mode, or count frames to pin the glide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EffectTestSupport.h"
#include "pellux/effect/BastelFxBpmSyncDelay.h"
#include "pellux/effect/BastelFxITamslEffects.h"
#include "pellux/effect/BastelFxStereoModDelay.h"
#include "pellux/effect/BastelFxTalkingModulator.h"

using namespace velmar::pellux::effect;
using namespace effect_test;

namespace {
template <class Fx>
struct WithMemory {
    // Declared before fx so that it is constructed before the effect receives it and destroyed
    // after the effect is gone.
    SharedDelayMemory memory;
    Fx fx;
    template <class... A>
    explicit WithMemory(A... a) : fx(a..., memory) {
        // The effect is constructed before the memory is allocated, so it has to be reset
        // afterwards before use.
        memory.Allocate();
        fx.Reset();
    }
};
} // namespace

TEST(SharedDelayMemory, ABlockComesBackZeroedWhereverAnyEarlierUserWroteIt) {
    SharedDelayMemory memory;
    // Reserve takes bytes while Acquire takes a count of floats: with 4-byte floats, 4096 bytes
    // make 1024 floats, the largest request that succeeds here.
    memory.Reserve(1024 * sizeof(float));
    memory.Allocate();
    const auto zero = [](const float* p, size_t n) {
        return std::all_of(p, p + n, [](float v) { return v == 0.0f; });
    };
    // Fresh blocks are zero; each user writes all it was handed.
    float* a = memory.Acquire(1024);
    ASSERT_TRUE(a && zero(a, 1024));
    std::fill_n(a, 1024, 1.0f);
    float* b = memory.Acquire(8);
    ASSERT_TRUE(b && b != a && zero(b, 8));
    std::fill_n(b, 8, 1.0f);
    // A smaller user of the first block, then a larger one: the larger one finds no trace of
    // either earlier user, the first one's far end included.
    float* c = memory.Acquire(256);
    ASSERT_EQ(c, a);
    EXPECT_TRUE(zero(c, 256));
    std::fill_n(c, 256, 2.0f);
    float* d = memory.Acquire(512);
    ASSERT_EQ(d, b);
    EXPECT_TRUE(zero(d, 512));
    // Acquire alternates between two blocks, so this is the first one again: 256 twos in front and
    // 768 ones from the first user behind. Clearing just the last user's 256 floats would leave
    // those ones.
    float* e = memory.Acquire(1024);
    ASSERT_EQ(e, a);
    EXPECT_TRUE(zero(e, 1024));
    EXPECT_EQ(memory.Acquire(1025), nullptr);
}

TEST(StereoModDelay, NoFeedbackPassesTheInputAndTheLongestTimeIsASecond) {
    for (int variant = 1; variant <= 3; ++variant) {
        WithMemory<BastelFxStereoModDelay> d(variant);
        d.fx.SetParameter(3, 0);
        EXPECT_EQ(d.fx.wetTarget(), 0.0f);
        EXPECT_EQ(d.fx.feedbackTarget(0), 0.0f);
        // Immediate mode and the reset put the zero targets in force from frame 0; a glide from
        // earlier values could let an echo into the exact comparison.
        d.fx.SetImmediate(true);
        d.fx.Reset();
        Stereo s = Sine(3000, 300.0), in = Sine(3000, 300.0);
        d.fx.Process(s.io(), 3000);
        EXPECT_EQ(s.left, in.left) << variant;
    }
    WithMemory<BastelFxStereoModDelay> d(1);
    d.fx.SetParameter(2, 127);
    EXPECT_EQ(d.fx.delayTarget(0), 44100.0f);
    EXPECT_EQ(d.fx.delayTarget(1), 44100.0f);
    EXPECT_NEAR(d.fx.inputLevelTarget(), 0.2f, 1e-3f);
    d.fx.SetParameter(2, 0);
    EXPECT_EQ(BastelFxStereoModDelay::DelayFrames(0), 667);
    EXPECT_NEAR(d.fx.inputLevelTarget(), 1.0f, 1e-3f);
}

TEST(StereoModDelay, AnImpulseComesBackAfterTheDelay) {
    WithMemory<BastelFxStereoModDelay> d(1);
    d.fx.SetParameter(2, 64);
    d.fx.SetParameter(3, 64);
    d.fx.SetImmediate(true);
    d.fx.Reset();
    const int delay = BastelFxStereoModDelay::DelayFrames(64);
    Stereo s(size_t(delay) + 100);
    s.left[0] = s.right[0] = 1.0f;
    d.fx.Process(s.io(), unsigned(s.size()));
    EXPECT_NE(s.right[size_t(delay)], 0.0f);
    // The memory starts zeroed, so the output ahead of the echo is exactly zero. The check sits
    // two frames early and leaves the frame next to the echo open.
    EXPECT_EQ(s.right[size_t(delay) - 2], 0.0f);
}

TEST(BpmSyncDelay, AQuarterAtTheTempoAndTheLongestDivisionThatFitsWhenSlow) {
    WithMemory<BastelFxBpmSyncDelay> d;
    d.fx.SetParameter(2, 72);
    EXPECT_EQ(d.fx.delayTarget(), 22050.0f);
    // Tempo is in tenths of a BPM: at 20 BPM a quarter lasts 132300 frames, and the dotted eighth
    // at three quarters of that is 99225. At 400 BPM a quarter is 6615.
    d.fx.SetTempo(200);
    EXPECT_EQ(d.fx.delayTarget(), 99225.0f) << "a quarter of 132,300 frames does not fit";
    d.fx.SetTempo(4000);
    EXPECT_EQ(d.fx.delayTarget(), 6615.0f);
    d.fx.SetTempo(0);
    EXPECT_EQ(d.fx.delayTarget(), 0.0f) << "no division by zero";

    WithMemory<BastelFxBpmSyncDelay> dry;
    dry.fx.SetParameter(3, 0);
    EXPECT_EQ(dry.fx.feedbackTarget(), 0.0f);
    EXPECT_EQ(dry.fx.inputTarget(), 1.0f);
    dry.fx.Reset();
    Stereo s = Sine(2000, 300.0), in = Sine(2000, 300.0);
    dry.fx.Process(s.io(), 2000);
    EXPECT_EQ(s.left, in.left);
    EXPECT_EQ(d.fx.SetParameter(5, 3), 0);
}

TEST(TalkingModulator, VowelTablesFormantsAndOffsets) {
    EXPECT_EQ(BastelFxTalkingModulator::VowelTable(0, 32), 3227);
    EXPECT_EQ(BastelFxTalkingModulator::VowelTable(0, 64), 3227);
    EXPECT_EQ(BastelFxTalkingModulator::VowelTable(0, 100), 1926);
    // 112 lies 16 steps above 96 and 127 lies 31 above it: 6454 + 9930 x 16 / 31 = 11579.16,
    // floored to 11579.
    EXPECT_EQ(BastelFxTalkingModulator::VowelTable(1, 112), int(std::floor(6454 + (16384 - 6454) * 16.0 / 31.0)));
    const auto low = BastelFxTalkingModulator::CoefficientsFor(10, 0);
    const auto high = BastelFxTalkingModulator::CoefficientsFor(10, 127);
    EXPECT_NEAR(low[0], 2.0f * 0.125f * 0.040618896f, 1e-6f);
    EXPECT_NEAR(high[0], 2.0f * 0.75f * 0.040618896f, 1e-5f);
    // The second argument moves the factor from 0.125 to 0.75, so the ratio is 6.
    EXPECT_NEAR(high[2] / low[2], 6.0f, 1e-3f);

    // After a reset band 0 is at its target at once; the others glide up by 0.030822754 a frame.
    BastelFxTalkingModulator fx;
    fx.SetParameter(2, 64);
    fx.Reset();
    // A single frame, because the next one would move the gliding bands further: from zero, one
    // step gives target x kBandGlide.
    Stereo s(1);
    fx.Process(s.io(), 1);
    const auto target = BastelFxTalkingModulator::CoefficientsFor(64, 0);
    EXPECT_EQ(fx.smoothed(0, 0), target[0]);
    EXPECT_FLOAT_EQ(fx.smoothed(0, 1), target[1] * BastelFxTalkingModulator::kBandGlide);
}

TEST(TamselEffects, RatesDepthsAndASharedPhaseAtSpreadZero) {
    EXPECT_NEAR(BastelFxITamslEffects::Rate(1.0f) * 44100.0f, 7.0f, 1e-4f);
    EXPECT_NEAR(BastelFxITamslEffects::Rate(0.0f) * 44100.0f, 0.125f, 1e-6f);
    EXPECT_NEAR(BastelFxITamslEffects::DepthTarget(1.0f), 282.24f, 1e-3f);
    EXPECT_NEAR(BastelFxITamslEffects::DepthTarget(0.0f), 70.56f, 1e-3f);

    BastelFxITamslEffects chorus(1);
    chorus.SetParameter(2, 100);
    Stereo s = Sine(5000, 300.0);
    chorus.Process(s.io(), 5000);
    EXPECT_EQ(chorus.phase(0), chorus.phase(1)) << "Q = 0: one phase for both channels";

    // The ensemble's depth is set by id 3 and glides by 0.998 a frame, immediate or not.
    BastelFxITamslEffects ensemble(3);
    ensemble.SetParameter(3, 127);
    ensemble.SetImmediate(true);
    Stereo e = Sine(1, 300.0);
    ensemble.Process(e.io(), 1);
    // One step from the starting depth of 70.56 towards the target of 282.24: 70.41888 + 0.56448 =
    // 70.98336.
    EXPECT_NEAR(ensemble.depth(), 0.998f * 70.56f + 0.002f * 282.24f, 1e-3f);
    Stereo wet = Sine(4000, 300.0);
    ensemble.Process(wet.io(), 4000);
    EXPECT_GT(Rms(wet.left, 2000), 0.05);
}

#include "pellux/effect/BastelFxQuverb.h"
#include "pellux/effect/BastelFxTapeEcho.h"

using velmar::pellux::effect::QuverbImpl::BastelFxQuverb;
using velmar::pellux::effect::TapeEchoImpl::BastelFxTapeEcho;

TEST(TapeEcho, DelayChangesGlideAndFeedbackBelowTenScalesTheLoop) {
    WithMemory<BastelFxTapeEcho> t;
    const float start = t.fx.delay();
    t.fx.SetParameter(2, 127);
    EXPECT_EQ(t.fx.delayTarget(), 44100.0f);
    Stereo s(1000);
    t.fx.Process(s.io(), 1000);
    EXPECT_GT(t.fx.delay(), start);
    EXPECT_LT(t.fx.delay(), 44100.0f) << "the read position glides";
    t.fx.SetImmediate(true);
    t.fx.Process(s.io(), 1);
    EXPECT_EQ(t.fx.delay(), 44100.0f);

    t.fx.SetParameter(3, 10);
    const float ten = t.fx.loopGainTarget();
    t.fx.SetParameter(3, 5);
    // A gain scaled in proportion halves from 10 to 5; the factor 0.6 leaves some slack.
    EXPECT_LT(t.fx.loopGainTarget(), ten * 0.6f);
    t.fx.SetParameter(3, 0);
    EXPECT_EQ(t.fx.loopGainTarget(), 0.0f);

    // The input always passes at full level.
    t.fx.Reset();
    Stereo in = Sine(100, 300.0), out = Sine(100, 300.0);
    t.fx.Process(out.io(), 100);
    EXPECT_EQ(out.left, in.left);
}

TEST(Quverb, FallsToExactZerosAfterASecondOfSilenceAndRecovers) {
    WithMemory<BastelFxQuverb> room(1);
    room.fx.SetParameter(2, 40);
    room.fx.Reset();
    Stereo s = Sine(4410, 300.0);
    room.fx.Process(s.io(), 4410);
    Stereo quiet(44100 * 8);
    room.fx.Process(quiet.io(), unsigned(quiet.size()));
    // Exact zeros and not merely small values: eight seconds are rendered and the last 1000 frames
    // must hold nothing at all.
    EXPECT_EQ(Rms(quiet.left, quiet.size() - 1000), 0.0);
    EXPECT_EQ(room.fx.countdown(), 0);
    Stereo again = Sine(2000, 300.0);
    room.fx.Process(again.io(), 2000);
    EXPECT_GT(Rms(again.left), 0.1) << "the dry signal and the reverb return with the input";

    WithMemory<BastelFxQuverb> hall(3);
    hall.fx.SetParameter(2, 127);
    EXPECT_NEAR(hall.fx.decayTarget(), 0.99f, 1e-6f);
    // The decay times the shelf's gain at DC bounds what a low frequency keeps per pass; at 1 or
    // more the tail would not die away.
    EXPECT_LE(hall.fx.decayTarget() * hall.fx.shelfGainAtDc(), 0.99f + 1e-5f);
    EXPECT_EQ(BastelFxQuverb::Frequency(49), 980.0f);
    EXPECT_EQ(BastelFxQuverb::Frequency(330), 20000.0f);
    // Pre-delays above 99 count in 10 ms steps: the hall's 96 is 96 ms.
    EXPECT_NEAR(hall.fx.preDelayTarget(), 96.0f * 44.1f, 1e-2f);
}
