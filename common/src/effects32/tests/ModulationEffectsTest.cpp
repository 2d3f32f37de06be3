// Flanger, chorus, phaser and tremolo: delay table and fixed delays, the
// signed mix, the all-pass chain, tempo-locked tremolo rates and texts.

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxChorusFlanger.h"
#include "effects32/Q53710FxMemoryManager.h"
#include "effects32/Q53710FxPhaser.h"
#include "effects32/Q53710FxTremolo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace velmar::VstXEffect;

namespace {

// Unlike setAll this does not reset, because the delay effects must first be added to a memory
// manager.
void setParameters(Q53710FxEffector& fx, std::initializer_list<int32_t> values) {
    int32_t id = 1;
    for (int32_t v : values)
        fx.SetParameter(id++, v);
}

// First frame at which |x| exceeds the threshold, or -1.
long firstAbove(const std::vector<int16_t>& x, int threshold) {
    // The comparison is strict, so a sample equal to the threshold does not count.
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > threshold)
            return static_cast<long>(i);
    return -1;
}

// Frame 0 alone carries signal, so the index of the first output frame is the delay in samples.
// Equal channels keep the mono sum at the full level. There must be at least one frame.
fx32test::Stereo impulse(size_t frames, int16_t level = 20000) {
    fx32test::Stereo s(frames);
    s.left[0] = s.right[0] = level;
    return s;
}

} // namespace

TEST(Fx32ChorusFlanger, DelayTableAndTexts) {
    const auto& t = Q53710FxChorusFlanger::kDelayTimeTable;
    // Steps are 0.1 ms up to index 100 and 1 ms above it, with the fraction dropped: index 3 is
    // 0.3 ms or 13.23 samples, stored as 13, and index 139 is 49 ms or 2160.9 samples, stored as
    // 2160.
    const std::pair<size_t, int32_t> rows[] = {{0, 0}, {1, 4}, {2, 8}, {3, 13}, {4, 17}, {5, 22},
                                               {100, 441}, {101, 485}, {102, 529}, {139, 2160}, {140, 2205}};
    for (const auto& [i, expected] : rows)
        EXPECT_EQ(t[i], expected) << i;

    Q53710FxFlanger flanger;
    // The text follows the same two step sizes: 105 is 10 ms plus five steps of 1 ms.
    EXPECT_EQ(flanger.getValueExpression(1, 105), "15.0");
    EXPECT_EQ(flanger.getValueExpression(1, 7), "0.7");
    EXPECT_EQ(flanger.getValueExpression(1, 0), "0.0");
    // One step stands for 10 in the text. Positive values carry a plus sign, zero carries no sign.
    EXPECT_EQ(flanger.getValueExpression(4, -3), "-30");
    EXPECT_EQ(flanger.getValueExpression(4, 18), "+180");
    EXPECT_EQ(flanger.getValueExpression(4, 0), "0");
    EXPECT_EQ(flanger.getValueExpression(7, 0), "");
    EXPECT_EQ(flanger.getNumParameter(), 6);
    EXPECT_EQ(flanger.SetParameter(1, 500), 140);
    EXPECT_EQ(flanger.SetParameter(5, -300), -127);
    EXPECT_EQ(flanger.getMemorySize(), 8192u);
    Q53710FxChorus chorus;
    // The chorus has one parameter fewer than the flanger, so its mix is parameter 5 instead of 6.
    EXPECT_EQ(chorus.getNumParameter(), 5);
    EXPECT_STREQ(chorus.getParameterDescription(5)->name, "Dry/Wet");
    EXPECT_STREQ(chorus.getParameterDescription(6)->name, "INVALID");
    EXPECT_EQ(chorus.SetParameter(6, 1), 0);
}

TEST(Fx32ChorusFlanger, ZeroDepthGivesTheTableDelayPlusThreeAndTheMixSignFlipsTheTap) {
    struct Case {
        bool flanger;
        int32_t delayTime;
        int32_t mix;
    };
    // Expected delays including the extra 3 frames: index 40 gives 176 + 3, index 120 gives 1323 +
    // 3, index 100 gives 441 + 3, and index 0 shows the bare 3.
    for (const Case& c : {Case{true, 40, 127}, Case{true, 120, -127}, Case{false, 100, 127}, Case{false, 0, 127}}) {
        SCOPED_TRACE(c.delayTime);
        std::unique_ptr<Q53710FxChorusFlanger> fx;
        if (c.flanger) {
            fx = std::make_unique<Q53710FxFlanger>();
            setParameters(*fx, {c.delayTime, 64, 0, 18, 0, c.mix});
        } else {
            fx = std::make_unique<Q53710FxChorus>();
            setParameters(*fx, {c.delayTime, 64, 0, 18, c.mix});
        }
        Q53710FxMemoryManager memory;
        memory.addMemoryUser(fx.get());
        // The reset comes last, after the parameters are set and the effect is registered with the
        // memory manager.
        fx->Reset();
        fx32test::Stereo s = impulse(4096);
        fx32test::run(*fx, s);
        const long expected = Q53710FxChorusFlanger::kDelayTimeTable[static_cast<size_t>(c.delayTime)] + 3;
        // At full mix the dry impulse is absent from frame 0, so the first loud frame is the
        // delayed tap. The threshold of 100 is far below the tap's level of about 20000.
        EXPECT_EQ(firstAbove(s.left, 100), expected);
        EXPECT_EQ(firstAbove(s.right, 100), expected);
        const int16_t tap = s.left[static_cast<size_t>(expected)];
        // The margin of 20 allows for gains that fall slightly short of unity.
        EXPECT_NEAR(std::abs(tap), 20000, 20);
        EXPECT_EQ(tap > 0, c.mix > 0);
    }

    // Dry/Wet 0 gives the mono sum alone.
    Q53710FxFlanger dry;
    setParameters(dry, {10, 64, 64, 0, 100, 0});
    Q53710FxMemoryManager memory;
    memory.addMemoryUser(&dry);
    dry.Reset();
    const fx32test::Stereo in = fx32test::noise(3000, 20000);
    fx32test::Stereo out = in;
    fx32test::run(dry, out);
    // The dry gain is 32767/32768 and the shift rounds down: a sum of 20000 gives 19999, while
    // -20000 stays -20000. The test asks for this exact rounding.
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], ((in.left[i] + in.right[i]) >> 1) * 32767 >> 15) << i;
}

TEST(Fx32Phaser, ZeroDepthAndResonanceIsAFlatAllPassAndResonanceShapesIt) {
    // With mix 127 the all-pass chain is heard alone. It changes phase but not level, so the gain
    // should be near 0 dB at low, middle and high frequencies alike.
    for (const double hz : {200.0, 2000.0, 8000.0}) {
        Q53710FxPhaser fx;
        setParameters(fx, {100, 64, 0, 0, 127});
        fx.Reset();
        EXPECT_NEAR(fx32test::gainDb(fx, hz), 0.0, 0.3) << hz;
    }
    // Half wet: the all-pass chain cancels the dry path at its 180-degree frequencies.
    double lowest = 0.0, highest = -100.0;
    // Steps of 12% give 45 test frequencies, close enough together for one to land near a notch
    // without knowing where the notches are. A new phaser for each keeps the measurements
    // independent.
    for (double hz = 100.0; hz < 15000.0; hz *= 1.12) {
        Q53710FxPhaser fx;
        setParameters(fx, {100, 64, 0, 0, 64});
        fx.Reset();
        const double g = fx32test::gainDb(fx, hz);
        lowest = std::min(lowest, g);
        highest = std::max(highest, g);
    }
    EXPECT_LT(lowest, -15.0);
    EXPECT_GT(highest, -3.0);

    Q53710FxPhaser resonant;
    setParameters(resonant, {120, 30, 63, 127, 64});
    resonant.Reset();
    // Full-scale noise with parameter 4 at its top value of 127 drives the feedback hard, so the
    // range check covers the limiting.
    fx32test::Stereo s = fx32test::noise(44100, 32767);
    fx32test::run(resonant, s);
    EXPECT_TRUE(fx32test::inRange(s));
    EXPECT_NE(s.left, s.right); // the lanes run at different phases
}

TEST(Fx32Tremolo, TempoLockedRateDepthAndTexts) {
    Q53710FxTremolo fx;
    EXPECT_EQ(fx.getValueExpression(2, 100), "3/8");
    EXPECT_EQ(fx.getValueExpression(1, 4), "Square2");
    EXPECT_EQ(fx.getValueExpression(2, 72), "1/4");
    // Out-of-range writes are clamped to the nearest end: waveform 9 becomes 4, the last one, and
    // rate -5 becomes 0.
    EXPECT_EQ(fx.SetParameter(1, 9), 4);
    EXPECT_EQ(fx.SetParameter(2, -5), 0);

    fx.SetParameter(1, 2); // square
    fx.SetParameter(2, 72);
    fx.SetParameter(3, 127);
    fx.SetParameter(4, 0);
    fx.Reset();
    fx32test::Stereo s(64);
    fx32test::run(fx, s);
    // The LFO phase is 32 bits wide, so 2^32 divided by the increment is the period in samples.
    EXPECT_NEAR(4294967296.0 / fx.getLfoIncrement(), 22050.0, 0.5); // one beat at 120 BPM
    // Takes effect at the next 64th frame.
    fx.SetTempo(2400);
    // The buffer is 64 frames long, so one run is enough to reach the next update.
    fx32test::run(fx, s);
    EXPECT_NEAR(4294967296.0 / fx.getLfoIncrement(), 11025.0, 0.5);
    fx.SetTempo(0); // clamped to 20 BPM, never a division by zero
    fx32test::run(fx, s);
    // The increment is only about 32464 here, so rounding it by one moves the period by about 4
    // samples. That is why the tolerance is wider than above.
    EXPECT_NEAR(4294967296.0 / fx.getLfoIncrement(), 132300.0, 5.0);
    fx.SetTempo(1200);

    // A square at full depth: the level switches every half beat (the phase
    // starts just below its wrap, so the first half beat is the low one).
    fx.Reset();
    // 44100 frames are two beats at 120 BPM, or four half beats. Low, high, low, high makes three
    // switches.
    fx32test::Stereo dc(44100, 8000);
    fx32test::run(fx, dc);
    int switches = 0;
    for (size_t i = 1; i < dc.size(); ++i)
        switches += (dc.left[i] > 8000) != (dc.left[i - 1] > 8000);
    EXPECT_EQ(switches, 3);
    // The input is a constant 8000, so a peak above 15000 shows that the high half nearly doubles
    // the level.
    EXPECT_GT(fx32test::peak(dc), 15000);

    // Depth 0 passes the mono sum: the gain stays within 4/32768 of unity.
    Q53710FxTremolo flat;
    flat.SetParameter(3, 0);
    flat.Reset();
    const fx32test::Stereo in = fx32test::noise(5000, 30000);
    fx32test::Stereo out = in;
    fx32test::run(flat, out);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_LE(std::abs(out.left[i] - ((in.left[i] + in.right[i]) >> 1)), 2) << i;
}
