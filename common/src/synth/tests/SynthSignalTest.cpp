#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "synth/SynthOutputStage.h"
#include "synth/SynthTempoClock.h"
#include "synth/SynthToneTables.h"

using namespace velmar::sorvik::plugin::synth;

TEST(SynthSignal, LimiterPoints) {
    const std::pair<float, float> points[] = {{0.0f, 0.0f},   {0.25f, 0.25f}, {0.5f, 0.5f},     {0.75f, 0.6875f},
                                              {1.0f, 0.75f},  {2.0f, 0.75f},  {-0.5f, -0.5f},   {-0.75f, -0.6875f},
                                              {-1.0f, -0.75f}, {-3.0f, -0.75f}};
    for (auto [in, out] : points)
        EXPECT_FLOAT_EQ(SynthOutputStage::limitChannel(in), out) << in;
    // Continuous at the knees.
    EXPECT_NEAR(SynthOutputStage::limitChannel(0.5001f), 0.5001f, 1e-6f);
}

TEST(SynthSignal, ShiftRegisterSequence) {
    uint16_t s = 1;
    std::vector<uint16_t> states;
    for (int i = 0; i < 6; ++i) {
        s = SynthLfsr::Step(s);
        states.push_back(s);
    }
    // Bit 15 of (s<<4 ^ s<<12 ^ s ^ s<<1) is fed back into bit 0.
    EXPECT_EQ(states, (std::vector<uint16_t>{2, 4, 8, 17, 34, 68}));
    EXPECT_EQ(SynthLfsr::Step(0x0800), 0x1001); // s<<4 puts bit 11 on bit 15
    EXPECT_EQ(SynthLfsr::Step(0x8000), 0x0001);
    EXPECT_EQ(SynthLfsr::Sample(0x7F80), -1);
    EXPECT_EQ(SynthLfsr::Sample(0x3F80), 127);
    EXPECT_EQ(SynthLfsr::Sample(0x4000), -128);
    // Never sticks at zero from a non-zero seed.
    s = 1;
    for (int i = 0; i < 100000; ++i) {
        s = SynthLfsr::Step(s);
        ASSERT_NE(s, 0);
    }
}

TEST(SynthSignal, VoiceNoiseSequenceFromSeedOne) {
    uint32_t state = 1;
    std::vector<float> out;
    for (int i = 0; i < 28; ++i)
        out.push_back(SynthVoiceNoise::Step(state));
    std::vector<float> expected(18, 0.5f);
    expected.insert(expected.end(), 6, -0.5f);
    expected.push_back(0.5f);
    expected.insert(expected.end(), 3, -0.5f);
    EXPECT_EQ(out, expected);

    uint32_t zero = 0;
    EXPECT_FLOAT_EQ(SynthVoiceNoise::Step(zero), 0.5f);
    EXPECT_EQ(zero, 0x20C9u);
}

TEST(SynthSignal, TempoClockFiresEveryPeriod) {
    SynthTempoClock clock;
    clock.SetPeriod(48000.0f, 24.0f, 1.0f); // a quarter note
    EXPECT_DOUBLE_EQ(clock.period, 2880000.0);
    clock.FireNext();
    std::vector<int> fired;
    for (int i = 0; i < 48001; ++i)
        if (clock.Tick(120.0f))
            fired.push_back(i);
    // Armed clocks fire on the first sample; from then on every 24,000 samples.
    EXPECT_EQ(fired, (std::vector<int>{0, 23999, 47999}));

    clock.restart = true;
    EXPECT_FALSE(clock.Tick(120.0f));
    EXPECT_DOUBLE_EQ(clock.phase, 120.0);
    EXPECT_FALSE(clock.restart);

    // A period that shrinks under the phase fires once and carries on.
    clock.phase = 2000000.0;
    clock.SetPeriod(48000.0f, 3.0f, 1.0f);
    EXPECT_TRUE(clock.Tick(120.0f));
    EXPECT_LT(clock.phase, clock.period);
    EXPECT_FALSE(clock.Tick(120.0f));
}

// The output stage's input as its high-pass leaves it: the same blocks through a blocker
// of its own, so the ramps and the limiter can be checked sample by sample.
class Centred {
public:
    std::vector<float> next(std::vector<float> left, std::vector<float> right) {
        float* channels[2] = {left.data(), right.data()};
        blocker_.Process(channels, int(left.size()));
        return left;
    }

private:
    DcBlocker blocker_;
};

TEST(SynthSignal, OutputStageRampsMutesAndUnmutes) {
    std::vector<float> inL(64, 0.25f), inR(64, -0.25f), outL(64), outR(64);
    const float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    SynthOutputStage stage;
    Centred centred;
    std::vector<float> x = centred.next(inL, inR);
    stage.Process(in, out, 64, 2.0f);
    EXPECT_FLOAT_EQ(stage.gain, 2.0f);
    EXPECT_NEAR(outL[63], x[63] * 2.0f, 1e-5f);
    EXPECT_NEAR(outL[0], x[0] * 2.0f / 64.0f, 1e-6f) << "the first frame already takes a step";
    EXPECT_NEAR(outR[63], -x[63] * 2.0f, 1e-5f);

    stage.SetOutputMute(true);
    x = centred.next(inL, inR);
    stage.Process(in, out, 64, 2.0f);
    EXPECT_EQ(stage.gain, 0.0f);
    EXPECT_NEAR(outL[63], 0.0f, 1e-6f);
    EXPECT_NEAR(outL[0], x[0] * (2.0f - 2.0f / 64.0f), 1e-6f);
    centred.next(inL, inR);
    stage.Process(in, out, 64, 2.0f);
    EXPECT_EQ(outL[10], 0.0f) << "stays muted";

    stage.SetOutputMute(false);
    x = centred.next(inL, inR);
    stage.Process(in, out, 64, 2.0f);
    EXPECT_FLOAT_EQ(outL[0], x[0] * 2.0f) << "unmute returns at once";
    EXPECT_EQ(stage.gain, 2.0f);

    // The limiter applies to the scaled signal.
    std::vector<float> loud(8, 1.0f);
    const float* loudIn[2] = {loud.data(), loud.data()};
    stage.Process(loudIn, out, 8, 2.0f);
    EXPECT_FLOAT_EQ(outL[7], 0.75f);
    stage.Process(in, out, 0, 2.0f);
}

// Level changes and mutes ramp over the same frames however the render is split into
// blocks; a ramp over silent input ends at once, so the sound that follows starts at the
// new level.
TEST(SynthSignal, OutputStageRampsTheSameWhateverTheBlockLengths) {
    constexpr int kFrames = 600;
    std::vector<float> inL(kFrames), inR(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        inL[size_t(i)] = 0.3f * std::sin(0.05f * float(i)) + 0.01f;
        inR[size_t(i)] = -0.2f;
    }
    // The level in force from each frame on, and a mute from 300 to 420.
    auto levelAt = [](int frame) { return frame < 100 ? 1.0f : frame < 230 ? 0.5f : 2.0f; };
    auto render = [&](int block) {
        SynthOutputStage stage;
        stage.gain = stage.target = 1.0f;
        std::vector<float> outL(kFrames), outR(kFrames);
        for (int at = 0; at < kFrames;) {
            int n = std::min(block, kFrames - at);
            for (int edge : {100, 230, 300, 420})
                if (at < edge && at + n > edge)
                    n = edge - at;
            stage.SetOutputMute(at >= 300 && at < 420);
            const float* in[2] = {inL.data() + at, inR.data() + at};
            float* out[2] = {outL.data() + at, outR.data() + at};
            stage.Process(in, out, n, levelAt(at));
            at += n;
        }
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    const std::vector<float> reference = render(512);
    const std::vector<float> x = Centred().next(inL, inR);
    EXPECT_NEAR(reference[100 + SynthOutputStage::kRampFrames - 1], x[163] * 0.5f, 1e-6f)
        << "the ramp ends after its frames";
    EXPECT_EQ(reference[410], 0.0f) << "muted";
    for (int block : {1, 3, 64, 100, 4096})
        EXPECT_EQ(render(block), reference) << "blocks of " << block;

    SynthOutputStage stage;
    stage.gain = stage.target = 4.0f;
    std::vector<float> quiet(8, 0.0f), outL(8), outR(8);
    quiet[3] = quiet[4] = 0.25f;
    const float* in[2] = {quiet.data(), quiet.data()};
    float* out[2] = {outL.data(), outR.data()};
    stage.Process(in, out, 8, 2.0f);
    EXPECT_FLOAT_EQ(outL[3], 0.5f) << "a ramp over silence ends at once";
    EXPECT_EQ(stage.rampLeft, 0);
}

// An offset left by the engine or its effects leaves the output: during a note the mean
// is gone within a fraction of a second, and once the sound has stopped the output is
// exactly zero, not a decaying trace of the offset.
TEST(SynthSignal, OutputStageTakesOutTheOffsetAndFallsToExactZero) {
    constexpr int kRate = 44100;
    std::vector<float> left(size_t(2 * kRate)), right(left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        const bool sounding = i < size_t(kRate);
        left[i] = sounding ? 0.2f * std::sin(0.06f * float(i)) + 0.05f : 0.0f;
        right[i] = sounding ? 0.03f : -0.0001f; // a constant left in the tail, as an effect can
    }
    SynthOutputStage stage;
    std::vector<float> outL(left.size()), outR(left.size());
    for (size_t at = 0; at < left.size(); at += 512) {
        const int n = int(std::min<size_t>(512, left.size() - at));
        const float* in[2] = {left.data() + at, right.data() + at};
        float* out[2] = {outL.data() + at, outR.data() + at};
        stage.Process(in, out, n, 1.0f);
    }
    double mean = 0.0;
    for (size_t i = kRate / 2; i < size_t(kRate); ++i)
        mean += outL[i];
    EXPECT_LT(std::fabs(mean / (kRate / 2)), 1e-3);
    for (size_t i = size_t(1.5 * kRate); i < left.size(); ++i) {
        ASSERT_EQ(outL[i], 0.0f) << i;
        ASSERT_EQ(outR[i], 0.0f) << i;
    }
}

// A cycle of a few 16-bit steps left after the sound (as an integer effect's feedback can
// keep up) is gated to exact zero once it has lasted CentringGate::kGateFrames; a quiet note just above
// the gate level passes, and the gate opens again on the next note at once.
TEST(SynthSignal, OutputStageGatesTheStepsLeftCyclingAfterTheSound) {
    constexpr int kRate = 44100;
    constexpr float kStep = 1.0f / 32768.0f;
    std::vector<float> x(size_t(3 * kRate));
    for (size_t i = 0; i < x.size(); ++i) {
        const float t = float(i) / float(kRate);
        if (t < 0.5f)
            x[i] = 0.2f * std::sin(0.06f * float(i));
        else if (t < 1.5f)
            x[i] = float(int(i % 7) - 3) * kStep - kStep; // the cycle, 4 steps at most
        else if (t < 2.0f)
            x[i] = 12.0f * kStep * std::sin(0.06f * float(i)); // a note at -69 dB
        else
            x[i] = 0.0f;
    }
    auto render = [&](int block) {
        SynthOutputStage stage;
        std::vector<float> left(x.size()), right(x.size());
        for (size_t at = 0; at < x.size(); at += size_t(block)) {
            const int n = int(std::min(x.size() - at, size_t(block)));
            const float* in[2] = {x.data() + at, x.data() + at};
            float* out[2] = {left.data() + at, right.data() + at};
            stage.Process(in, out, n, 1.0f);
        }
        return left;
    };
    const std::vector<float> y = render(512);
    for (size_t i = size_t(1.0 * kRate); i < size_t(1.5 * kRate); ++i)
        ASSERT_EQ(y[i], 0.0f) << i;
    double quiet = 0.0;
    for (size_t i = size_t(1.6 * kRate); i < size_t(1.9 * kRate); ++i)
        quiet = std::max(quiet, double(std::fabs(y[i])));
    EXPECT_GT(quiet, 10.0 * kStep) << "the quiet note sounds";
    for (int block : {1, 3, 4096})
        EXPECT_EQ(render(block), y) << "blocks of " << block;
}

TEST(SynthSignal, ToneTablesMatchTheirFormulas) {
    const SynthToneTables& t = SynthToneTables::ForRate(44100);
    EXPECT_EQ(&t, &SynthToneTables::ForRate(44100)) << "built once per rate";
    EXPECT_NEAR(t.fSemiTBL[69], 2048.0f * 440.0f / 44100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(t.fCentTBL[0], 1.0f);
    EXPECT_NEAR(t.fCentTBL[127], std::exp2(127.0 / 1536.0), 1e-6);
    for (int i = 0; i < SynthToneTables::kFilterSteps; ++i) {
        ASSERT_TRUE(std::isfinite(t.fVcfLpfTBL[size_t(i)])) << i;
        ASSERT_TRUE(std::isfinite(t.fVcfApfTBL[size_t(i)])) << i;
        ASSERT_GE(t.fVcfLpfTBL[size_t(i)], 0.17157399f);
        ASSERT_LT(t.fVcfLpfTBL[size_t(i)], 1.0f);
    }
    // The pole falls as the frequency rises.
    EXPECT_GT(t.fVcfLpfTBL[0], t.fVcfLpfTBL[8192]);
    // At a low rate the top notes and filter steps meet their caps.
    const SynthToneTables& low = SynthToneTables::ForRate(8000);
    EXPECT_NE(&low, &t);
    EXPECT_FLOAT_EQ(low.fSemiTBL[122], 1024.0f);
    EXPECT_FLOAT_EQ(low.fVcfLpfTBL[16384], 0.17157399f);
    EXPECT_TRUE(std::isfinite(low.fVcfApfTBL[16384]));
}
