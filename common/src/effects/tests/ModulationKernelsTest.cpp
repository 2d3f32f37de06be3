/*
 * Pins the fixed-point figures and the audible behaviour of four modulation effects that work in
 * place on 16-bit stereo blocks. Tests set parameters by number, then either read back computed
 * coefficients or run a constant level or a sine through the kernel and measure the result. LFO
 * and carrier speeds are 32-bit phase increments, so one cycle lasts 2^32 / increment frames.
 */
#include "effects/Q52600Autopan.h"
#include "effects/Q52600Phaser.h"
#include "effects/Q52600Tremolo.h"
#include "effects/Ringmod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace velmar::sorvik::plugin::cadrix::effects;

namespace {

struct KernelStereo {
    std::vector<short> left, right;
    KernelStereo(size_t frames, short level) : left(frames, level), right(frames, level) {}
    // Overwrites both channels in place, so a test that needs the dry signal must copy the block
    // first.
    template <class Kernel> void run(Kernel& kernel) {
        short* io[2] = {left.data(), right.data()};
        kernel.process(io, static_cast<unsigned int>(left.size()));
    }
};

KernelStereo kernelSine(size_t frames, double period, double amplitude) {
    KernelStereo s(frames, 0);
    for (size_t i = 0; i < frames; ++i)
        s.left[i] = s.right[i] = static_cast<short>(amplitude * std::sin(2 * M_PI * i / period));
    return s;
}

} // namespace

TEST(Phaser, DefaultFigures) {
    Q52600Phaser phaser;
    phaser.setParameter(1, 63);
    EXPECT_EQ(phaser.getFeedback(), 17215);
    EXPECT_EQ(phaser.getMix(), 16512);
    EXPECT_EQ(phaser.getCentre(), 29249);
    // The all-pass coefficient sweeps between centre and centre - depth.
    EXPECT_NEAR(phaser.getCentre() / 32768.0, 0.893, 0.001);
    // Depth is scaled as a 15-bit fraction: the product is formed first, then shifted, and the
    // result is subtracted from the centre to give the lower end of the sweep.
    EXPECT_NEAR((phaser.getCentre() - (32767 * phaser.getDepth() >> 15)) / 32768.0, 0.649, 0.001);
    EXPECT_EQ(phaser.getIncrement(), 26416u) << "LFO rate row 30";

    // Parameter 3 clamps to -127, keeping its sign, whereas parameter 0 below keeps only the low
    // seven bits: 200 - 128 = 72.
    EXPECT_EQ(phaser.setParameter(3, -300), -127);
    EXPECT_EQ(phaser.getFeedback(), -32439);
    EXPECT_EQ(phaser.setParameter(0, 200), 72) << "masked to 7 bits";
    EXPECT_EQ(phaser.setParameter(5, 1), 0);
}

TEST(Phaser, DryWithoutMixAndLanesApartWithIt) {
    Q52600Phaser phaser;
    phaser.setParameter(4, 0);
    phaser.reset();
    auto in = kernelSine(2048, 37, 20000);
    auto out = in;
    out.run(phaser);
    for (size_t i = 0; i < 2048; ++i)
        ASSERT_NEAR(out.left[i], in.left[i], 1) << i;

    phaser.setParameter(4, 64);
    phaser.setParameter(0, 100);
    phaser.reset();
    auto wet = kernelSine(4096, 37, 20000);
    wet.run(phaser);
    EXPECT_NE(wet.left, wet.right) << "the right lane runs ahead";
}

TEST(Tremolo, RateFigures) {
    // 2^32 over the increment is the cycle length: 2205 frames, or 20 Hz at 44100. The next line
    // turns the same relation round to get hertz.
    EXPECT_NEAR(4294967296.0 / Q52600Tremolo::incrementOf(127), 2205, 1);
    EXPECT_NEAR(44100.0 * Q52600Tremolo::incrementOf(0) / 4294967296.0, 0.87, 0.01);
    EXPECT_EQ(Q52600Tremolo::getTimeValueExpression(72), "72");
    Q52600Tremolo tremolo;
    EXPECT_EQ(tremolo.lfo().smoothing(), 2212);
    tremolo.setTempo(140.0f);
    EXPECT_FLOAT_EQ(tremolo.getTempo(), 140.0f);
    EXPECT_EQ(tremolo.lfo().increment(), Q52600Tremolo::incrementOf(72)) << "the rate ignores the tempo";
}

TEST(Tremolo, DepthZeroKeepsUnityAndFullDepthCyclesAtTheRate) {
    Q52600Tremolo tremolo;
    tremolo.setParameter(1, 0);
    tremolo.reset();
    auto in = kernelSine(4096, 91, 20000);
    auto out = in;
    out.run(tremolo);
    for (size_t i = 0; i < 4096; ++i)
        ASSERT_NEAR(out.left[i], in.left[i], 2) << i;

    tremolo.setParameter(0, 127);
    tremolo.setParameter(1, 127);
    tremolo.setFast(true);
    tremolo.reset();
    KernelStereo level(2205 * 6, 8000);
    level.run(tremolo);
    // Skips two of the six cycles as run-in. The comparison below stops one cycle before the end
    // so that i + 2205 stays inside the block, and its step of 97 samples many different phases.
    const auto begin = level.left.begin() + 2205 * 2;
    const auto [low, high] = std::minmax_element(begin, level.left.end());
    EXPECT_LT(*low, 800);
    EXPECT_GT(*high, 12000);
    for (size_t i = 2205 * 2; i < 2205 * 5; i += 97)
        ASSERT_NEAR(level.left[i], level.left[i + 2205], 150) << "period of 2205 frames at " << i;
    EXPECT_EQ(level.left, level.right) << "no stereo offset";
}

TEST(Autopan, TempoSyncedIncrement) {
    Q52600Autopan pan;
    // A whole note lasts 2 s at 120 BPM, so 1/6 of it is 1/3 s, or 3 Hz: 3 / 44100 * 2^32 is about
    // 292174. Half the tempo halves the increment.
    EXPECT_EQ(pan.lfo().increment(), 292174u) << "1/6 at 120 BPM";
    pan.setTempo(60.0f);
    EXPECT_EQ(pan.lfo().increment(), 146087u);
    EXPECT_EQ(pan.lfo().offset(), 2147418112) << "half a cycle";
}

TEST(Autopan, FullDepthMovesTheLevelBetweenChannels) {
    Q52600Autopan pan;
    pan.setParameter(1, 127);
    pan.setFast(true);
    pan.reset();
    const size_t cycle = 4294967296.0 / pan.lfo().increment();
    KernelStereo level(cycle * 3, 10000);
    level.run(pan);
    const auto loudest = std::max_element(level.left.begin() + cycle, level.left.end());
    // Takes the frame where the left channel peaks, so the right channel is checked at the same
    // instant; the first cycle is left out.
    const size_t at = static_cast<size_t>(loudest - level.left.begin());
    EXPECT_GT(*loudest, 18000) << "about double gain";
    EXPECT_LT(level.right[at], 1000) << "the other channel near silence";
    const auto quietest = std::min_element(level.left.begin() + cycle, level.left.end());
    EXPECT_LT(*quietest, 1000);
}

TEST(Ringmod, ParameterFiguresAndMasking) {
    Ringmod ring;
    EXPECT_EQ(ring.setParameter(0, 200), 72);
    EXPECT_EQ(ring.getParameter(0), 72);
    EXPECT_EQ(ring.setParameter(2, 5), 0);
    // The shift by 15 turns the target into a 32-bit phase increment: 6192 << 15 = 202899456,
    // which is about 2083 Hz at 44100.
    EXPECT_EQ(Ringmod::computeTargets(64, 0).frequency << 15, 202899456);
    EXPECT_NEAR(44100.0 * (Ringmod::computeTargets(64, 0).frequency << 15) / 4294967296.0, 2083, 1);
    EXPECT_NEAR(44100.0 * (Ringmod::computeTargets(127, 0).frequency << 15) / 4294967296.0, 4134, 1);
    EXPECT_NEAR(44100.0 * (Ringmod::computeTargets(1, 0).frequency << 15) / 4294967296.0, 32.55, 0.5);
}

TEST(Ringmod, CarrierShapesAtTheEnds) {
    struct Case {
        int frequency;
        int mix;
        short level;
        short expectMin, expectMax;
        const char* what;
    };
    const Case cases[] = {
        {0, 127, 5000, 9900, 10000, "constant carrier of 1.0, at double gain"},
        {64, 127, 10000, -10000, 10000, "2083 Hz parabolic kernelSine at unity peak"},
        {64, 0, 10000, 19900, 20000, "dry at double level"},
    };
    for (const auto& c : cases) {
        Ringmod ring;
        ring.setParameter(0, c.frequency);
        ring.setParameter(1, c.mix);
        ring.setFast(true);
        KernelStereo block(2048, c.level);
        block.run(ring);
        // Ignores the first 64 frames. At 2083 Hz a carrier period is about 21 frames, so the rest
        // of the block holds many periods and both extremes occur.
        const auto [low, high] = std::minmax_element(block.left.begin() + 64, block.left.end());
        EXPECT_NEAR(*low, c.expectMin, 150) << c.what;
        EXPECT_NEAR(*high, c.expectMax, 150) << c.what;
    }
}
