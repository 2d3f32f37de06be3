// The grain shifters: tempo-locked timing figures, the balance, live signal
// followed by its repeat, the reset on sequencer info 2, and the equivalence
// of the two types.

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxGrainShifter.h"
#include "effects32/Q53710FxMemoryManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace velmar::VstXEffect;

namespace {

using Base = Q53710FxGrainShifterBase;

// Does what setAll does, with the effect added to the memory manager before the reset, so that
// Reset already finds it registered as a memory user.
void prepare(Q53710FxEffector& fx, Q53710FxMemoryManager& memory, std::initializer_list<int32_t> values) {
    int32_t id = 1;
    for (int32_t v : values)
        fx.SetParameter(id++, v);
    memory.addMemoryUser(&fx);
    fx.Reset();
}

} // namespace

TEST(Fx32GrainShifter, TempoLockedTimingFigures) {
    // Tempo comes in tenths of a BPM and the code is BPM times 128: 1200 is 120 BPM, and 120 * 128
    // = 15360. The half BPM in 1205 adds 64.
    EXPECT_EQ(Base::tempoCode(1200), 15360);
    EXPECT_EQ(Base::tempoCode(1205), 120 * 128 + 64);
    const Base::Timing at120 = Base::timing(15360, 64, 64, 64);
    // The increment is the step of a 32-bit phase: 2^32 / 22050 = 194783.1, cut to 194783.
    EXPECT_EQ(at120.increment, 194783); // one cycle per beat, 22,050 samples
    EXPECT_EQ(at120.loopLength, 2756);  // an eighth of a beat
    // 2^29 is an eighth of the 2^32 cycle, so the phase restarts one loop length before its wrap:
    // 2756 steps of 194783 come to almost 2^29.
    EXPECT_EQ(at120.restartPhase, -(1 << 29));
    // With all settings at 0 the loop is a whole beat, 44100 * 60 / 400 = 6615 samples at 400 BPM.
    EXPECT_EQ(Base::timing(Base::tempoCode(4000), 0, 0, 0).loopLength, 6615);
    // At 20 BPM a beat would be 132300 samples, so the loop is cut to 131072, half of the memory
    // size checked below.
    EXPECT_EQ(Base::timing(Base::tempoCode(200), 0, 0, 0).loopLength, 131072);
    // A tempo of 0 is raised to 20 BPM, which keeps the beat length finite.
    EXPECT_EQ(Base::tempoCode(0), Base::tempoCode(200));

    Q53710FxGrainShifter fx;
    // A new effect already has the loop of 120 BPM with middle settings, before a tempo or
    // parameter is written.
    EXPECT_EQ(fx.getTiming().loopLength, 2756);
    EXPECT_EQ(fx.getMemorySize(), 262144u);
    // SetParameter returns the value it stored, here clamped to 127. An id past the type's last
    // parameter returns 0.
    EXPECT_EQ(fx.SetParameter(1, 300), 127);
    EXPECT_EQ(fx.SetParameter(3, 1), 0);
    EXPECT_STREQ(fx.getParameterDescription(2)->name, "Balance");
    Q53710FxGrainShifter2 second;
    EXPECT_STREQ(second.getParameterDescription(2)->name, "Duration");
    EXPECT_EQ(second.getValueExpression(3, 9), "9");
    EXPECT_EQ(second.getValueExpression(4, 9), "");
}

TEST(Fx32GrainShifter, LiveGrainThenItsRepeatAndTheBalance) {
    Q53710FxMemoryManager memory;
    Q53710FxGrainShifter fx;
    prepare(fx, memory, {64, 127});
    fx.SetTempo(1200);
    // Noise does not resemble itself at other offsets, so a close match 2756 frames later also
    // proves the loop length.
    const fx32test::Stereo in = fx32test::noise(8000, 12000, 4);
    fx32test::Stereo out = in;
    fx32test::run(fx, out);
    // The input channels differ, so equal outputs show that the effect works on their mono sum.
    EXPECT_EQ(out.left, out.right);
    double live = 0, repeat = 0, power = 0;
    // The window stays inside the first grain of 2756 frames, and 2756 frames later it stays
    // inside the second, which ends at 5512. Both grain edges are left out.
    for (size_t i = 400; i < 2700; ++i) {
        const double sum = (in.left[i] + in.right[i]) >> 1;
        // Differences are summed next to the signal's own magnitude, so the 5% limits below do not
        // depend on the noise level.
        live += std::abs(out.left[i] - sum);
        repeat += std::abs(out.left[i + 2756] - out.left[i]);
        power += std::abs(sum);
    }
    EXPECT_LT(live, 0.05 * power);   // the first grain is the live signal
    EXPECT_LT(repeat, 0.05 * power); // then line A repeats it

    Q53710FxGrainShifter dry;
    prepare(dry, memory, {64, 0});
    fx32test::Stereo through = in;
    fx32test::run(dry, through);
    // At balance 0 the output is the mono sum, give or take one unit of rounding.
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_LE(std::abs(through.left[i] - ((in.left[i] + in.right[i]) >> 1)), 1) << i;
}

TEST(Fx32GrainShifter, SequencerInfoTwoResetsAndTheSecondTypeMatchesTheFirst) {
    Q53710FxMemoryManager memory;
    // The run without the event shows that the lines would still sound, so the exact silence of
    // the other run must come from the reset.
    for (const bool withEvent : {false, true}) {
        Q53710FxGrainShifter fx;
        prepare(fx, memory, {64, 127});
        fx32test::Stereo music = fx32test::noise(4000, 12000);
        fx32test::run(fx, music);
        if (withEvent)
            fx.pushEvent({0, Q53710FxEffector::kSequencerEventStatus, 2});
        // The input is silent from here on, so whatever comes out was stored during the noise.
        fx32test::Stereo silence(4000);
        fx32test::run(fx, silence);
        // Reset clears the lines: nothing is left to repeat.
        if (withEvent)
            EXPECT_EQ(fx32test::peak(silence), 0);
        else
            EXPECT_GT(fx32test::peak(silence), 1000);
    }

    for (const int32_t speed : {0, 64, 100}) {
        Q53710FxGrainShifter first;
        Q53710FxGrainShifter2 second;
        prepare(first, memory, {speed, 100});
        // The second type has Duration as an extra parameter 2. Giving it the same value as
        // parameter 1 should reproduce the first type, whose balance is parameter 2 instead of 3.
        prepare(second, memory, {speed, speed, 100});
        // At 133.3 BPM a beat is not a whole number of samples, so the exact comparison also
        // covers how both types round their timing.
        first.SetTempo(1333);
        second.SetTempo(1333);
        fx32test::Stereo a = fx32test::noise(30000, 10000, 8);
        fx32test::Stereo b = a;
        fx32test::run(first, a);
        fx32test::run(second, b);
        EXPECT_EQ(a.left, b.left) << speed;
    }
}
