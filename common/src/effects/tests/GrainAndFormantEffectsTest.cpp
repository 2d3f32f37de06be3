/*
 * Checks two effects: a grain shifter that repeats short stretches of its input in time with the
 * tempo, and a talking modulator that sends a mono signal through resonators tuned to vowels. The
 * static functions that turn parameters into lengths, phases and coefficients are tested on their
 * own with worked figures. Whole effects are then run in place over parts of a buffer, so that
 * events and parameter changes fall between two Process calls.
 */
#include "effects/CadrixFxGrainShifter.h"
#include "effects/CadrixFxMemoryManager.h"
#include "effects/CadrixFxTalkingModulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace velmar::sorvik::plugin::cadrix::effects;
using velmar::pelk::SorvikDspEvent;

namespace {

struct GrainStereo {
    std::vector<int16_t> left, right;
    explicit GrainStereo(size_t frames) : left(frames), right(frames) {}
    // Passes pointers moved on by from, so an event offset counts from there and not from the
    // start of the buffer. The caller must keep from + frames within the buffer.
    void run(CadrixFx& fx, size_t from, size_t frames) {
        int16_t* io[2] = {left.data() + from, right.data() + from};
        fx.Process(io, static_cast<uint32_t>(frames));
    }
};

GrainStereo sine(size_t frames, double period, double amplitude) {
    GrainStereo s(frames);
    // The period is in frames, and the cast cuts towards zero. Both channels are equal, so a mono
    // result can be compared with either.
    for (size_t i = 0; i < frames; ++i)
        s.left[i] = s.right[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * i / period));
    return s;
}

// Skips the first samples so that the attack does not count. from must be below the size, or the
// mean divides by zero.
double rms(const std::vector<int16_t>& x, size_t from) {
    double sum = 0;
    for (size_t i = from; i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() - from));
}

// Frequency in Hz of a resonator coefficient 2 sin(pi f / 44100) in Q15.
double resonatorHz(int32_t coefficient) {
    // Dividing by 65536 removes both the Q15 scale and the factor 2. A coefficient of 32768 gives
    // asin(0.5) = pi / 6, which is 7350 Hz.
    return std::asin(coefficient / 65536.0) * 44100.0 / M_PI;
}

} // namespace

TEST(GrainShifter, TempoInIntegerArithmetic) {
    // The tempo comes in tenths of a BPM: 1205 is 120.5 BPM, and 120.5 * 128 = 15424 without a
    // fraction. A negative tempo is held at 0.
    EXPECT_EQ(CadrixFxGrainShifter::TempoTimes128(1200), 15360);
    EXPECT_EQ(CadrixFxGrainShifter::TempoTimes128(1205), 15424);
    EXPECT_EQ(CadrixFxGrainShifter::TempoTimes128(200), 2560);
    CadrixFxGrainShifter shifter;
    EXPECT_EQ(shifter.GetTempoTimes128(), 15360) << "120 BPM after construction";
    shifter.SetTempo(-50);
    EXPECT_EQ(shifter.GetTempoTimes128(), 0);
}

TEST(GrainShifter, CycleAndGrainLengthsFollowThePatternAndTempo) {
    struct Case {
        int32_t edit1, tempo;
        double cycleFrames;
        int32_t grainFrames;
    };
    // A beat at 120 BPM is 22050 frames. Edit1 30 has a grain of 3/8 beat, 8268.75 cut to 8268, in
    // a cycle of 4 beats. At 15 BPM a beat takes 176400 frames, more than the grain limit of
    // 131072. Edit1 9 and 10 straddle a pattern border.
    const Case cases[] = {
        {0, 1200, 176400, 22050},  // 8 beats, 1 beat
        {9, 1200, 176400, 22050},  {10, 1200, 66150, 22050}, {20, 1200, 88200, 11025},
        {30, 1200, 88200, 8268},   {40, 1200, 44100, 5512},  {80, 1200, 33075, 1722},
        {100, 1200, 11025, 918},   {127, 1200, 11025, 172},  {0, 150, 1411200, 131072}, // grain limited
    };
    for (const auto& c : cases) {
        const auto t = CadrixFxGrainShifter::ComputeTargets(c.edit1, 0,
                                                            CadrixFxGrainShifter::TempoTimes128(c.tempo));
        // The cycle is held as a step of a 32-bit phase, so its length is 2^32 / increment; the
        // relative tolerance covers the rounding of that step.
        EXPECT_NEAR(4294967296.0 / t.increment, c.cycleFrames, c.cycleFrames * 5e-4) << "Edit1 " << c.edit1;
        EXPECT_EQ(t.grainLength, c.grainFrames) << "Edit1 " << c.edit1;
    }
    // 2^32 / 8 = 2^29, so the phase starts one beat before the wrap of an eight-beat cycle.
    EXPECT_EQ(CadrixFxGrainShifter::ComputeStartPhase(0), -(1 << 29)) << "one beat of eight";
    // A stopped tempo must give an empty grain, not a division by zero.
    EXPECT_EQ(CadrixFxGrainShifter::ComputeTargets(0, 0, 0).grainLength, 0);
}

TEST(GrainShifter, WithoutMixThePassIsDry) {
    CadrixFxMemoryManager memory;
    CadrixFxGrainShifter shifter;
    memory.addMemoryUser(&shifter);
    shifter.Reset();
    shifter.SetParameter(2, 100);
    shifter.SetParameter(3, 0);
    auto input = sine(4096, 97, 30000);
    auto out = input;
    out.run(shifter, 0, 4096);
    for (size_t i = 0; i < 4096; ++i)
        ASSERT_NEAR(out.left[i], input.left[i], 1) << i;
}

TEST(GrainShifter, BlockPassesWhenNoMemoryWasGiven) {
    // Deliberately not added to a memory manager. Even with the mix at full, the input must come
    // through bit for bit.
    CadrixFxGrainShifter shifter;
    shifter.Reset();
    shifter.SetParameter(3, 127);
    auto input = sine(256, 50, 20000);
    auto out = input;
    out.run(shifter, 0, 256);
    EXPECT_EQ(out.left, input.left);
}

// A reset or restart event mid-block starts the cycle at its frame: one grain
// of live input, then that grain repeated.
class GrainShifterRestart : public testing::TestWithParam<int32_t> {};

TEST_P(GrainShifterRestart, LiveGrainThenItsRepeat) {
    CadrixFxMemoryManager memory;
    CadrixFxGrainShifter shifter;
    memory.addMemoryUser(&shifter);
    shifter.Reset();
    shifter.SetParameter(2, 127); // grain 172 frames, cycle 11025 frames at 120 BPM
    shifter.SetParameter(3, 127);
    shifter.SetTempo(1200);
    shifter.UpdateTimeConstants(true);
    constexpr size_t kGrain = 172, kAt = 10;
    auto input = sine(64 + 1024, 400, 10000);
    auto out = input;
    out.run(shifter, 0, 64);

    // The offset counts from the next Process call, which starts at buffer frame 64, so the cycle
    // begins at frame 74. The live grain covers frames 74 to 245 and its repeat starts at 246.
    SorvikDspEvent event{nullptr, GetParam(), static_cast<int32_t>(kAt)};
    shifter.ProcessEvents(&event);
    out.run(shifter, 64, 1024);
    const size_t start = 64 + kAt;
    for (size_t j = 0; j < kGrain; ++j)
        ASSERT_NEAR(out.left[start + j], input.left[start + j], 3) << "live, frame " << j;
    // The sine moves by at most 10000 * 2 pi / 400 = 157 per frame, so a tolerance of 200 allows
    // about one frame of shift. The first two frames of the repeat are left out.
    for (size_t j = 2; j < kGrain; ++j)
        ASSERT_NEAR(out.left[start + kGrain + j], input.left[start + j], 200) << "repeat, frame " << j;
    EXPECT_EQ(out.left, out.right);
}

INSTANTIATE_TEST_SUITE_P(ResetAndRestartEvents, GrainShifterRestart,
                         testing::Values(SorvikDspEvent::kTypeReset, SorvikDspEvent::kTypeRestart));

TEST(TalkingModulator, VowelTableBetweenControlPoints) {
    EXPECT_EQ(CadrixFxTalkingModulator::Formant(1, 31), 3268);
    EXPECT_EQ(CadrixFxTalkingModulator::Formant(1, 0), 4558);
    EXPECT_EQ(CadrixFxTalkingModulator::Formant(2, 96), 6454);
    EXPECT_EQ(CadrixFxTalkingModulator::Formant(2, 127), 16384);
    EXPECT_EQ(CadrixFxTalkingModulator::Formant(3, 64), 16880);
}

TEST(TalkingModulator, ResonatorFrequenciesAtMidScale) {
    struct Case {
        int32_t edit1;
        double formantHz[3];
    };
    const Case cases[] = {
        {0, {859, 1735, 3257}},  {32, {608, 2113, 3257}},  {64, {608, 1547, 3209}},
        {96, {363, 1218, 3161}}, {127, {363, 3113, 4032}},
    };
    for (const auto& c : cases) {
        const auto t = CadrixFxTalkingModulator::ComputeTargets(c.edit1, 64);
        // Entry 0 is the fixed resonator and stays at 251 Hz for each vowel; the three formants
        // follow in entries 1 to 3.
        EXPECT_NEAR(resonatorHz(t[0]), 251, 2);
        for (int f = 0; f < 3; ++f)
            EXPECT_NEAR(resonatorHz(t[f + 1]), c.formantHz[f], c.formantHz[f] * 0.005)
                << "Edit1 " << c.edit1 << " formant " << f + 1;
    }
    const auto low = CadrixFxTalkingModulator::ComputeTargets(0, 0);
    const auto high = CadrixFxTalkingModulator::ComputeTargets(0, 127);
    const auto mid = CadrixFxTalkingModulator::ComputeTargets(0, 64);
    // The ratios compare coefficients, not frequencies; the two are only roughly proportional,
    // through the sine.
    EXPECT_NEAR(double(low[2]) / mid[2], 0.28, 0.01);
    EXPECT_NEAR(double(high[2]) / mid[2], 1.7, 0.01);
}

TEST(TalkingModulator, FixedResonatorJumpsWhileFormantsGlide) {
    CadrixFxTalkingModulator talk;
    talk.SetParameter(2, 0);
    talk.SetParameter(3, 64);
    // Fast mode settles the coefficients within the first block, giving a known start before the
    // slow glide is measured.
    talk.UpdateTimeConstants(true);
    auto block = sine(64, 50, 1000);
    block.run(talk, 0, 64);
    talk.UpdateTimeConstants(false);
    const auto before = CadrixFxTalkingModulator::ComputeTargets(0, 64);
    EXPECT_NEAR(talk.GetCoefficient(2), before[2], 1);

    talk.SetParameter(3, 127);
    const auto after = CadrixFxTalkingModulator::ComputeTargets(0, 127);
    auto next = sine(300, 50, 1000);
    // A single frame, so the state can be read before the glide has got far: the fixed resonator
    // must already be at its new value, while formant 2 has covered less than a tenth of the way.
    next.run(talk, 0, 1);
    EXPECT_NEAR(talk.GetCoefficient(0), after[0], 1) << "at once";
    EXPECT_LT(talk.GetCoefficient(2), before[2] + (after[2] - before[2]) / 10) << "still gliding";
    next.run(talk, 1, 299);
    EXPECT_NEAR(talk.GetCoefficient(2), after[2], 2) << "a few dozen frames later";
}

TEST(TalkingModulator, MonoResonantOutputThatDecaysOnSilence) {
    CadrixFxTalkingModulator talk;
    talk.SetParameter(2, 0);
    talk.SetParameter(3, 64);
    talk.UpdateTimeConstants(true);
    // GrainStereo input: left and right differ, the output does not.
    constexpr size_t kFrames = 4096 + 65536;
    GrainStereo in(kFrames);
    for (size_t i = 0; i < 4096; ++i) {
        in.left[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 1735 * i / 44100.0));
        in.right[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 300 * i / 44100.0 + 1));
    }
    in.run(talk, 0, kFrames);
    EXPECT_EQ(in.left, in.right);
    EXPECT_NE(in.left[1000], 0);
    // After 65536 silent frames the output must be exactly 0. Rounding in an integer resonator can
    // otherwise keep a small oscillation alive for good.
    for (size_t i = kFrames - 64; i < kFrames; ++i)
        EXPECT_EQ(in.left[i], 0) << "decayed by frame " << i;

    // A sine on formant 2 rings far louder than one between the formants.
    auto onFormant = sine(8192, 44100.0 / 1735, 4000);
    auto between = sine(8192, 44100.0 / 6000, 4000);
    talk.Reset();
    onFormant.run(talk, 0, 8192);
    // Clears the ringing left by the first sine, which would otherwise add to the second
    // measurement.
    talk.Reset();
    between.run(talk, 0, 8192);
    EXPECT_GT(rms(onFormant.left, 2048), 3 * rms(between.left, 2048));
}
