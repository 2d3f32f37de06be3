/*
 * Drives the whole effect board as a host would: parameters go in as normalised floats by index,
 * stereo audio goes through ProcessReplacing, and meters come back through IOControl. The tests
 * cover how amp and cabinet selection interact, how stages, mutes and the board switch fade, and
 * what reaches the output for silent, loud or non-finite input. Switches take effect over a number
 * of processed frames, so many tests first play silence or look only at the later part of the
 * output. The helpers cut a signal into blocks, make repeatable noise and measure peaks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "models/BrenikEffectBoard.h"

namespace {

// Two channels of one signal; the helpers below take both to have the same length.
struct Stereo {
    std::vector<float> l, r;
};

// Runs the board over the input in calls of at most block frames.
Stereo Process(BrenikEffectBoard& board, std::vector<float> l, std::vector<float> r, int block) {
    // Both outputs are sized from the left input, so r must be at least as long as l. block must
    // be above 0, or done would never advance.
    Stereo out{std::vector<float>(l.size(), 0.0f), std::vector<float>(l.size(), 0.0f)};
    for (size_t done = 0; done < l.size(); done += size_t(block)) {
        // The last call takes what remains: 12000 frames in blocks of 10000 run as 10000 and then
        // 2000.
        const int n = int(std::min(l.size() - done, size_t(block)));
        float* in[2] = {l.data() + done, r.data() + done};
        float* o[2] = {out.l.data() + done, out.r.data() + done};
        board.ProcessReplacing(in, o, n);
    }
    return out;
}

// Uniform noise that repeats for the same seed. Left and right are drawn in turn from one
// generator, so the channels differ and a mix-up between them would show in a comparison.
Stereo Noise(size_t n, float amplitude, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    Stereo s{std::vector<float>(n), std::vector<float>(n)};
    for (size_t i = 0; i < n; ++i) {
        s.l[i] = d(rng);
        s.r[i] = d(rng);
    }
    return s;
}

// Largest magnitude from index from onwards, or 0 when nothing is left to read. std::max keeps p
// when the sample is NaN, so tests about non-finite values check the samples themselves.
float Peak(const std::vector<float>& v, size_t from = 0) {
    float p = 0.0f;
    for (size_t i = from; i < v.size(); ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

// IOControl hands a meter back as the bit pattern of a float in a 32-bit word. memcpy turns the
// bits into a float without breaking the aliasing rules; a numeric cast would convert the integer
// instead.
float ReadMeter(BrenikEffectBoard& board, uint32_t code) {
    uint32_t bits = 0;
    board.IOControl(&code, &bits);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

// A normalised value is cut into equal steps by truncation: 0.999 * 21 = 20.979 gives step 20. A
// value of 1.0 would give 21 and is held to 20, while negative values and NaN go to 0.
TEST(EffectBoard, AmpTypeStepsPairAmpAndCabinet) {
    BrenikEffectBoard board;
    const struct {
        float value;
        int step;
    } cases[] = {{3.0f / 21.0f + 0.001f, 3}, {0.999f, 20}, {1.0f, 20}, {-0.5f, 0}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        board.SetFloatParameter(0, c.value, 0);
        EXPECT_EQ(board.AmpIndex(), BrenikEffectBoard::AmpOfType(c.step)) << c.value;
        EXPECT_EQ(board.CabinetIndex(), BrenikEffectBoard::CabinetOfType(c.step)) << c.value;
        EXPECT_EQ(board.GetParameterDisplay(0), BrenikEffectBoard::AmpTypeName(c.step));
    }
    EXPECT_EQ(BrenikEffectBoard::AmpOfType(3), 1);
    EXPECT_EQ(BrenikEffectBoard::CabinetOfType(3), 7);
    // The last case was NaN, so the stored parameter has to read back as 0 and not as the NaN that
    // was passed in.
    EXPECT_EQ(board.GetFloatParameter(0), 0.0f);
    // Amp alone and cabinet alone leave the other selection and parameter 0 as they were.
    board.SetFloatParameter(0, 0.999f, 0);
    // Half a step is added so that rounding cannot tip the value into a neighbour: 6.5 / 27 lies
    // in the middle of step 6.
    board.SetFloatParameter(1, 6.5f / 27.0f, 0);
    EXPECT_EQ(board.AmpIndex(), 6);
    EXPECT_EQ(board.CabinetIndex(), 7);
    EXPECT_EQ(board.GetParameterDisplay(1), "Kestrum");
    board.SetFloatParameter(9, 8.5f / 20.0f, 0);
    EXPECT_EQ(board.CabinetIndex(), 8);
    EXPECT_EQ(board.GetParameterDisplay(9), "TD110 ZRQ");
    EXPECT_EQ(board.GetParameterDisplay(0), "TREVAX");
}

// The board keeps parameters 2 to 8 itself and passes them on as parameters 0 to 6 of whichever
// amp gets selected. They are set before the switch here, so the new amp can only have them from
// the board.
TEST(EffectBoard, AmpParametersFollowToANewAmp) {
    BrenikEffectBoard board;
    const float values[7] = {0.2f, 0.9f, 0.1f, 0.3f, 0.7f, 0.6f, 0.05f};
    for (int k = 0; k < 7; ++k)
        board.SetFloatParameter(2 + k, values[k], 0);
    // Amp type 7 selects amp 6: type steps and amp indices are separate numberings.
    board.SetFloatParameter(0, 7.5f / 21.0f, 0); // KESTRUM
    ASSERT_EQ(board.AmpIndex(), 6);
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(board.Amp(6).getParameter(k), values[k], 0.006f) << k;
    EXPECT_EQ(board.GetParameterDisplay(2), "0.200");
}

// Pins the starting state and the texts a host shows. Valid indices run from 0 to 70, and reading
// 71 gives 0. Switches count as on from 0.5 upwards, so 0.5 reads ON and 0.4999 reads OFF.
TEST(EffectBoard, InitialValuesAndDisplays) {
    BrenikEffectBoard board;
    EXPECT_EQ(board.GetParameterCount(), 71);
    EXPECT_EQ(board.GetFloatParameter(44), 1.0f);
    EXPECT_EQ(board.GetFloatParameter(8), 1.0f);
    EXPECT_EQ(board.GetFloatParameter(71), 0.0f);
    EXPECT_EQ(board.GetParameterDisplay(11), "ON");
    board.SetFloatParameter(11, 0.5f, 0);
    EXPECT_EQ(board.GetParameterDisplay(11), "ON");
    board.SetFloatParameter(11, 0.4999f, 0);
    EXPECT_EQ(board.GetParameterDisplay(11), "OFF");
    board.SetFloatParameter(15, 0.2f, 0);
    EXPECT_EQ(board.GetParameterDisplay(15), "OFF");
    EXPECT_EQ(board.GetParameterDisplay(25), "5.0");  // wah SENS
    EXPECT_EQ(board.GetParameterDisplay(40), "756");  // delay TIME
    EXPECT_EQ(board.GetParameterDisplay(44), "10.0"); // delay MIX set to 100
    EXPECT_EQ(board.GetParameterName(3), "Parameter");
    EXPECT_EQ(board.GetParameterType(0), 0x66333223u);
    EXPECT_TRUE(board.IsSampleRateSupported(44100.0f));
    EXPECT_FALSE(board.IsSampleRateSupported(48000.0f));
    float v = 0.0f;
    board.GetParameterValue(12, &v);
    EXPECT_EQ(v, 1.0f);
}

// Switching a stage starts a fade of 882 frames, which is 20 ms at 44100 Hz. Reversing it midway
// must not jump, so the ramp becomes 1 minus its current value and the count starts again at 882.
TEST(EffectBoard, StageSwitchedBackWithinItsFadeContinuesFromTheRamp) {
    BrenikEffectBoard board;
    std::vector<float> silence(2000, 0.0f);
    // Plays past any fade from the initial set-up, so the switch below starts from a settled
    // stage.
    Process(board, silence, silence, 512);
    board.SetFloatParameter(16, 0.0f, 0); // chorus off
    // Parameters 14 to 18 switch the stages, so parameter 16 belongs to stage 16 - 14 = 2.
    EXPECT_EQ(board.Stage(2).fadeCount, 882);
    Process(board, std::vector<float>(100, 0.0f), std::vector<float>(100, 0.0f), 100);
    const float ramp = board.Stage(2).ramp;
    EXPECT_LT(ramp, 1.0f);
    EXPECT_GT(ramp, 0.3f);
    board.SetFloatParameter(16, 1.0f, 0);
    EXPECT_FLOAT_EQ(board.Stage(2).ramp, 1.0f - ramp);
    EXPECT_EQ(board.Stage(2).fadeCount, 882);
    board.SetFloatParameter(16, 1.0f, 0); // the same state again changes nothing
    EXPECT_EQ(board.Stage(2).fadeCount, 882);
}

// With the board switched off by parameter 11, the output has to settle to the dry input scaled by
// parameter 13, here 0.5. The channels carry different waves, so swapped or summed channels would
// fail.
TEST(EffectBoard, BoardOffFadesToTheInput) {
    BrenikEffectBoard board;
    board.SetFloatParameter(0, 7.5f / 21.0f, 0);
    board.SetFloatParameter(11, 0.0f, 0);
    board.SetFloatParameter(13, 0.5f, 0);
    std::vector<float> l(20000), r(20000);
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = 0.3f * std::sin(0.01f * float(i));
        r[i] = 0.2f * std::cos(0.013f * float(i));
    }
    const Stereo out = Process(board, l, r, 4096);
    // Only the last 5000 frames are compared, because the crossfade to the dry signal needs time
    // to settle.
    for (size_t i = 15000; i < l.size(); ++i) {
        ASSERT_NEAR(out.l[i], 0.5f * l[i], 1e-4f) << i;
        ASSERT_NEAR(out.r[i], 0.5f * r[i], 1e-4f) << i;
    }
}

// A meter holds the peak since it was last read, and reading it resets it. Code 2 therefore gives
// the left output peak once and then 0.
TEST(EffectBoard, MetersReadOnceThroughIOControl) {
    BrenikEffectBoard board;
    board.SetFloatParameter(0, 4.5f / 21.0f, 0);
    board.SetFloatParameter(2, 0.5f, 0);
    const Stereo in = Noise(4096, 0.5f, 3);
    const Stereo out = Process(board, in.l, in.r, 4096);
    EXPECT_FLOAT_EQ(ReadMeter(board, 2), Peak(out.l));
    EXPECT_EQ(ReadMeter(board, 2), 0.0f);
    EXPECT_GT(ReadMeter(board, 0), 0.0f);
    EXPECT_EQ(ReadMeter(board, 7), 0.0f);
    Process(board, std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f), 64);
    EXPECT_GE(ReadMeter(board, 3), 0.0f);
}

// Every amp-type step plays: a guitar-like phrase comes out, bounded and finite.
TEST(EffectBoard, EveryAmpTypeStepPassesAudio) {
    for (int step = 0; step < BrenikEffectBoard::kAmpTypes; ++step) {
        BrenikEffectBoard board;
        // The middle of each step, as (3 + 0.5) / 21 for step 3, keeps the choice clear of
        // rounding at the step edges.
        board.SetFloatParameter(0, (float(step) + 0.5f) / 21.0f, 0);
        board.SetFloatParameter(2, 0.5f, 0); // the board starts with the amp's GAIN at 0
        std::vector<float> l(8192), r(8192);
        for (size_t i = 0; i < l.size(); ++i)
            l[i] = r[i] = 0.5f * std::sin(6.2831853f * 196.0f * float(i) / 44100.0f);
        const Stereo out = Process(board, l, r, 512);
        double energy = 0.0;
        for (size_t i = 0; i < out.l.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.l[i]) && std::isfinite(out.r[i]));
            ASSERT_LE(std::fabs(out.l[i]), 1.0f);
            ASSERT_LE(std::fabs(out.r[i]), 1.0f);
            // The first half is left out so that start-up effects do not count. The remaining 4096
            // frames, divided by 4096 below, give the left mean square plus the right one.
            if (i >= 4096)
                energy += double(out.l[i]) * out.l[i] + double(out.r[i]) * out.r[i];
        }
        EXPECT_GT(energy / 4096.0, 1e-4) << BrenikEffectBoard::AmpTypeName(step);
    }
}

// Calls of 1, 4096 and 10000 frames give the same output; silence gives silence, and
// a loud burst fades back to silence.
TEST(EffectBoard, BlockSizesAgreeAndSilenceReturns) {
    const Stereo burst = Noise(12000, 1.0f, 11);
    std::vector<Stereo> results;
    for (int block : {1, 4096, 10000}) {
        // A new board for each block size gives the runs the same starting state; leftovers from
        // an earlier run would break the exact comparison.
        BrenikEffectBoard board;
        board.SetFloatParameter(0, 9.5f / 21.0f, 0);
        board.SetFloatParameter(2, 0.7f, 0);
        const Stereo silent =
            Process(board, std::vector<float>(3000, 0.0f), std::vector<float>(3000, 0.0f), block);
        // Exactly zero, not merely small: before any signal has played, nothing in the chain may
        // add an offset or noise of its own.
        EXPECT_EQ(Peak(silent.l) + Peak(silent.r), 0.0f);
        results.push_back(Process(board, burst.l, burst.r, block));
        for (float v : results.back().l)
            ASSERT_LE(std::fabs(v), 1.0f);
    }
    EXPECT_EQ(results[0].l, results[1].l);
    EXPECT_EQ(results[0].r, results[2].r);

    BrenikEffectBoard board;
    board.SetFloatParameter(0, 9.5f / 21.0f, 0);
    board.SetFloatParameter(2, 0.7f, 0);
    Process(board, burst.l, burst.r, 10000);
    // Twelve seconds leave time for delay repeats and reverb to die away before the last 4096
    // frames are measured.
    const size_t n = 12 * 44100;
    const Stereo tail = Process(board, std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f), 10000);
    EXPECT_LT(Peak(tail.l, n - 4096) + Peak(tail.r, n - 4096), 1e-4f);
}

// One NaN on the left and one infinity on the right must be stopped before the cabinet, which
// answers NaN with a run of samples at -1. Finite output alone would not tell the two apart, hence
// the lower bound as well.
TEST(EffectBoard, NonFiniteInputNeverReachesTheOutput) {
    BrenikEffectBoard board;
    board.SetFloatParameter(0, 7.5f / 21.0f, 0);
    board.SetFloatParameter(2, 0.6f, 0);
    Stereo in = Noise(4096, 0.5f, 5);
    in.l[100] = std::numeric_limits<float>::quiet_NaN();
    in.r[200] = std::numeric_limits<float>::infinity();
    const Stereo out = Process(board, in.l, in.r, 4096);
    for (size_t i = 0; i < out.l.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.l[i]) && std::isfinite(out.r[i])) << i;
        ASSERT_GT(out.l[i], -0.999f) << i; // no burst of -1 from the cabinet
    }
    float* none[2] = {nullptr, nullptr};
    // A null channel list, null channels or a zero frame count must return without touching
    // memory.
    board.ProcessReplacing(nullptr, none, 10);
    board.ProcessReplacing(none, none, 0);
}

// Parameter 24 engages the mute. Both mute objects have to stop passing, and the output is judged
// only from frame 5000 of 6000.
TEST(EffectBoard, LocalMuteSilencesTheEnd) {
    BrenikEffectBoard board;
    board.SetFloatParameter(24, 1.0f, 0);
    const Stereo in = Noise(6000, 0.5f, 9);
    const Stereo out = Process(board, in.l, in.r, 256);
    // With the board on the output crossfades against the dry input only while the on/off
    // value settles; once it has, the mute leaves nothing.
    EXPECT_LT(Peak(out.l, 5000), 1e-3f);
    EXPECT_FALSE(board.Mute(1).passing);
    EXPECT_FALSE(board.Mute(0).passing);
}

// A stage that is off leaves its model out, and the model starts afresh when the stage comes
// on again: the reverb switched on after a burst it did not hear rings with nothing of it.
TEST(EffectBoard, AnOffStageStartsItsModelAfreshWhenItComesOn) {
    // Stages 14 to 18 are switched off so that the burst can reach the output without any stage
    // model hearing it.
    BrenikEffectBoard board;
    for (int stage = 14; stage <= 18; ++stage)
        board.SetFloatParameter(stage, 0.0f, 0);
    const std::vector<float> silence(2000, 0.0f);
    Process(board, silence, silence, 512); // past the stages' fades
    const Stereo burst = Noise(4410, 0.5f, 5);
    const Stereo heard = Process(board, burst.l, burst.r, 512);
    // Shows that the burst did get through the board, so the silence expected at the end is not
    // there merely because nothing played.
    EXPECT_GT(Peak(heard.l), 0.1f);
    Process(board, silence, silence, 512);
    board.SetFloatParameter(18, 1.0f, 0);
    const Stereo after =
        Process(board, std::vector<float>(20000, 0.0f), std::vector<float>(20000, 0.0f), 512);
    // Exact zero is required, since even a faint reverb tail would mean the model had taken in the
    // burst or kept older state.
    EXPECT_EQ(Peak(after.l) + Peak(after.r), 0.0f);
}
