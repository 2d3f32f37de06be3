/*
 * Measures two compressors and two tempo-driven gates by what they do to level. Compressor tests
 * play sines and compare the RMS of chosen windows, early against settled. Gate tests feed a
 * constant through gateGain, so that the output divided by the input traces the gain curve frame
 * by frame. The processors keep their state from one block to the next, and the tests rely on this
 * to play loud then quiet or to stop halfway through a cycle.
 */
#include "FxTestSignal.h"

#include "effects/CadrixFxCompressor.h"
#include "effects/CadrixFxStereoCompressor.h"
#include "effects/Pump.h"
#include "effects/Slicer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmar::sorvik::plugin::cadrix::effects;
using fxtest::Stereo;
using StereoCompressorImpl::CadrixFxStereoCompressor;

namespace {

// The window must not be empty, as its length is the divisor.
double rms(const std::vector<int16_t>& x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Gain of a gate kernel frame by frame, from a constant input.
template <class Kernel> std::vector<double> gateGain(Kernel& kernel, size_t frames, int16_t level = 8000) {
    // The level of 8000 leaves headroom for makeup gain: the largest used here, 104031 / 32768 or
    // 3.17, comes to about 25400. The level must not be 0, since it is divided out below.
    Stereo s(frames, level);
    fxtest::run(kernel, s);
    std::vector<double> gain(frames);
    for (size_t i = 0; i < frames; ++i)
        gain[i] = s.left[i] / double(level);
    return gain;
}

// Returns x.size() when the threshold is not passed, so a missing edge fails an upper bound on its
// position.
size_t firstFrameAbove(const std::vector<double>& x, double threshold, size_t from) {
    for (size_t i = from; i < x.size(); ++i)
        if (x[i] > threshold)
            return i;
    return x.size();
}

size_t firstFrameBelow(const std::vector<double>& x, double threshold, size_t from) {
    for (size_t i = from; i < x.size(); ++i)
        if (x[i] < threshold)
            return i;
    return x.size();
}

} // namespace

TEST(Compressor, SettledLevelDoesNotDependOnSensitivity) {
    double level[2] = {};
    for (int k = 0; k < 2; ++k) {
        CadrixFxCompressor compressor;
        compressor.SetParameter(2, k == 0 ? 0 : 127);
        compressor.SetParameter(3, 64);
        Stereo s = fxtest::sine(44100, 1000, 16384); // -6 dB full scale
        fxtest::run(compressor, s);
        // The second half second alone is measured, leaving out the time the gain needs to settle.
        level[k] = rms(s.left, 22050, 44100);
        // Without a minimum level, two nearly silent outputs could have any ratio.
        EXPECT_GT(level[k], 1000.0);
    }
    EXPECT_NEAR(level[0] / level[1], 1.0, 0.05);
}

TEST(Compressor, GainRecoversAfterALoudPeak) {
    for (int32_t sensitivity : {0, 64, 127}) {
        CadrixFxCompressor compressor;
        compressor.SetParameter(2, sensitivity);
        compressor.SetParameter(3, 127);
        Stereo loud = fxtest::sine(22050, 1000, 30000);
        fxtest::run(compressor, loud);
        Stereo quiet = fxtest::sine(88200, 1000, 1000);
        fxtest::run(compressor, quiet);
        // The last half second of two serves as the reference. The windows of 441 frames below
        // hold ten whole cycles of the 1 kHz sine, so their RMS does not depend on where a cycle
        // is cut.
        const double settled = rms(quiet.left, 66150, 88200);
        EXPECT_LT(rms(quiet.left, 0, 441), 0.5 * settled) << "held down just after the peak";
        EXPECT_GT(rms(quiet.left, 13230, 13671), 0.9 * settled) << "recovered within 0.3 s";
    }
}

TEST(MasterCompressor, AttackSetsHowFastALevelRiseIsFollowed) {
    struct Case {
        int32_t attack;
        double earlyOverSettled; // output level 2048 frames after a 14 dB rise, over the settled level
        bool above;
    };
    // A slow attack lets the rise through, so the early level is still at least 1.3 times the
    // settled one; the fastest has pulled it within 1.1 by then.
    const Case cases[] = {{0, 1.3, true}, {127, 1.1, false}};
    for (const auto& c : cases) {
        CadrixFxStereoCompressor compressor;
        EXPECT_EQ(compressor.setParameter(1, c.attack), c.attack);
        Stereo quiet = fxtest::sine(44100, 500, 3000);
        fxtest::run(compressor, quiet);
        // From 3000 to 15000 is a factor of 5, which is 14 dB.
        Stereo loud = fxtest::sine(88200, 500, 15000);
        fxtest::run(compressor, loud);
        const double early = rms(loud.left, 2048, 2048 + 441);
        const double settled = rms(loud.left, 66150, 88200);
        EXPECT_TRUE(fxtest::inRange(loud));
        if (c.above)
            EXPECT_GT(early / settled, c.earlyOverSettled) << "R = 8 follows over about 4096 frames";
        else
            EXPECT_LT(early / settled, c.earlyOverSettled);
    }
}

TEST(MasterCompressor, OutputParameterScalesTheSettledLevel) {
    double level[2] = {};
    const int32_t outputs[2] = {100, 50};
    for (int k = 0; k < 2; ++k) {
        CadrixFxStereoCompressor compressor;
        compressor.setParameter(2, outputs[k]);
        compressor.setFast(true);
        Stereo s = fxtest::sine(44100, 500, 10000);
        fxtest::run(compressor, s);
        level[k] = rms(s.left, 22050, 44100);
    }
    EXPECT_NEAR(level[1] / level[0], 0.5, 0.01);
    CadrixFxStereoCompressor compressor;
    // 200 & 127 is 72, and setParameter returns the value it took. Index 3 returns 0.
    EXPECT_EQ(compressor.setParameter(0, 200), 72) << "7-bit values";
    EXPECT_EQ(compressor.setParameter(3, 1), 0);
}

TEST(Pump, DucksForHalfACycleAndRecoversInTheOther) {
    Pump pump;
    pump.setTempo(120.0f);
    pump.setParameter(0, 72); // "1/6": 14700 frames at 120 BPM
    pump.setParameter(1, 0);  // the recovery is a plain step
    EXPECT_EQ(Pump::getTimeValueExpression(72), "1/6");
    const auto gain = gateGain(pump, 3 * 14700);
    // Full gain is about 1.26 and the floor about 0.138, so the midpoint used to find the edges is
    // near 0.70.
    const double full = 41285 / 32768.0; // the makeup level at Edit2 = 0
    const double floor = 3583 / 32768.0 * full;
    for (size_t cycle = 0; cycle < 3; ++cycle) {
        const size_t start = cycle * 14700;
        // Both probes sit just before an edge: 7000 ahead of the half cycle at 7350, and 14500
        // ahead of the next duck at 14700.
        EXPECT_NEAR(gain[start + 7000], floor, 0.02) << cycle;
        EXPECT_NEAR(gain[start + 14500], full, 0.02) << cycle;
        // The search starts 1000 frames into the cycle, because the gain may still be high from
        // the previous one while it ducks.
        const size_t up = firstFrameAbove(gain, (floor + full) / 2, start + 1000);
        EXPECT_GE(up, start + 7350) << cycle;
        EXPECT_LE(up, start + 7350 + 150) << cycle;
    }
    // The second duck must begin within 150 frames of the cycle border.
    EXPECT_LE(firstFrameBelow(gain, (floor + full) / 2, 14500), 14700u + 150);
}

TEST(Pump, SoftestRecoveryReachesAbout56PercentAtSevenEighths) {
    Pump pump;
    pump.setParameter(1, 127);
    pump.setParameter(2, 127); // no floor: the gain is the recovery curve itself
    const auto gain = gateGain(pump, 14700);
    const double full = 104031 / 32768.0;
    // Seven eighths of the cycle is three quarters of the way through the recovery half, which
    // begins at 7350.
    EXPECT_NEAR(gain[14700 * 7 / 8] / full, 0.56, 0.03);
    EXPECT_NEAR(gain[7350 + 100] / full, 0.0, 0.01);
}

TEST(Slicer, HoldSetsTheClosedShareOfEachCycle) {
    struct Case {
        float bpm;
        int32_t hold;
        size_t cycle;
        double openShare;
    };
    // The closed share is hold / 128, so 32 closes a quarter of the cycle and leaves 0.75 open.
    // Halving the tempo doubles the cycle from 14700 to 29400 frames.
    const Case cases[] = {
        {120, 64, 14700, 0.5}, {60, 64, 29400, 0.5}, {120, 32, 14700, 0.75}, {120, 0, 14700, 1.0}};
    for (const auto& c : cases) {
        Slicer slicer;
        slicer.setTempo(c.bpm);
        slicer.setParameter(1, c.hold);
        const auto gain = gateGain(slicer, 2 * c.cycle);
        const double peak = *std::max_element(gain.begin(), gain.end());
        size_t open = 0;
        // The first cycle serves as a run-in and the second is counted, with half the peak
        // dividing open from closed.
        for (size_t i = c.cycle; i < 2 * c.cycle; ++i)
            open += gain[i] > peak / 2;
        EXPECT_NEAR(double(open) / c.cycle, c.openShare, 0.02) << c.bpm << " BPM, hold " << c.hold;
        EXPECT_GT(gain[c.cycle + 500], peak * 0.9) << "open at the start of a cycle";
    }
}

TEST(GateKernels, RestartEventRestartsTheCycleAtItsFrame) {
    Slicer slicer;
    slicer.setParameter(1, 64);
    // At hold 64 the gate closes after 7350 of 14700 frames, so frame 10000 is well inside the
    // closed part.
    gateGain(slicer, 10000); // into the closed half
    auto list = fxtest::events({{5, 100}});
    slicer.processEvents(list.data());
    const auto slicerGain = gateGain(slicer, 2000);
    // Frame 90 is still closed, ahead of the event at 100; by 600 the new cycle has opened.
    EXPECT_LT(slicerGain[90], 0.01);
    EXPECT_GT(slicerGain[600], 0.9);

    Pump pump;
    pump.setParameter(1, 0);
    // The pump works the other way round: 10000 frames in, it is back at full gain, and the
    // restart ducks it again.
    gateGain(pump, 10000); // into the recovered half
    list = fxtest::events({{5, 100}});
    pump.processEvents(list.data());
    const auto pumpGain = gateGain(pump, 2000);
    EXPECT_GT(pumpGain[90], 1.0);
    EXPECT_LT(pumpGain[1000], 0.2);
}

TEST(DynamicsEffects, LoudNoiseAtEveryCornerStaysInRange) {
    for (int32_t e1 : {0, 64, 127}) {
        for (int32_t e2 : {0, 64, 127}) {
            CadrixFxCompressor compressor;
            compressor.SetParameter(2, e1);
            compressor.SetParameter(3, e2);
            CadrixFxStereoCompressor master;
            Pump pump;
            Slicer slicer;
            master.setParameter(0, e1);
            master.setParameter(1, e2);
            master.setParameter(2, 127);
            pump.setParameter(0, e1);
            pump.setParameter(1, e2);
            slicer.setParameter(0, e1);
            slicer.setParameter(1, e2);
            const Stereo in = fxtest::noise(8192, 32767);
            // Each processor gets its own copy of the same noise, because rendering overwrites the
            // buffer.
            Stereo a = in, b = in, c = in, d = in;
            fxtest::run(compressor, a);
            fxtest::run(master, b);
            fxtest::run(pump, c);
            fxtest::run(slicer, d);
            for (const Stereo* s : {&a, &b, &c, &d})
                EXPECT_TRUE(fxtest::inRange(*s)) << e1 << "/" << e2;
            // The compressor runs on with silence after the noise, and its last sample has to be
            // exactly 0.
            Stereo quiet(8192);
            fxtest::run(compressor, quiet);
            EXPECT_EQ(quiet.left.back(), 0);
        }
    }
}
