// The oscillators, modulation sources, noise and smoother of an Ismer voice: their tables
// and the behaviour the voice relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "IsmerLfo.h"
#include "IsmerOsc.h"
#include "IsmerTables.h"
#include "MMF.h"

using namespace velmar::sorvik::plugin::ismer;

namespace {

// Works on a copy of the defaults, so the shared table stays untouched and each test names only
// the values it depends on. Indices go in unchecked, and a repeated index keeps its last value.
sp2 params(std::initializer_list<std::pair<int, int>> values) {
    sp2 p = kIsmerVoiceDefaults;
    for (auto [index, value] : values)
        p[index] = value;
    return p;
}

// Frequency of an LFO increment in Hz.
double lfoHz(int32_t increment) {
    // A full cycle is 2^24 phase units, so an increment of 9,130 is about 24 Hz at 44,100 samples
    // a second.
    return increment / 16777216.0 * 44100.0;
}

} // namespace

TEST(IsmerTables, EndsOfTheCutoffAndSpeedTables) {
    EXPECT_EQ(IsmerCutoffTable()[0], 12606721);
    EXPECT_EQ(IsmerCutoffTable()[127], 2142527970);
    struct Row {
        int index;
        int32_t a, b;
    };
    // The two speed tables agree at both ends, 0 and 2^23 - 1, but lie far apart between them:
    // 11,376 against 137,722 at index 64.
    for (const Row row : {Row{0, 0, 0}, Row{1, 1, 146}, Row{64, 11376, 137722}, Row{127, 8388607, 8388607}}) {
        EXPECT_EQ(IsmerSpeedTableA()[size_t(row.index)], row.a) << row.index;
        EXPECT_EQ(IsmerSpeedTableB()[size_t(row.index)], row.b) << row.index;
    }
}

TEST(IsmerTables, AttackCoefficientsPassTheirRowsAndFallBetween) {
    const auto& t = IsmerAttackTable();
    const std::pair<int, int32_t> rows[] = {{0, 16777215}, {10, 4584240}, {20, 1252607}, {21, 1136242},
                                            {32, 613340},  {42, 392387},  {43, 5219304}, {44, 353698},
                                            {64, 190142},  {112, 7359},   {126, 129},    {127, 50}};
    for (auto [index, value] : rows)
        EXPECT_EQ(t[size_t(index)], value) << index;
    EXPECT_EQ(t[43], t[9]);
    // The table falls strictly except at 43, which jumps back up to the value of entry 9. Entry 44
    // is skipped as well, because comparing it with that outlier says nothing; it is measured
    // against 42 after the loop.
    for (int i = 1; i < 128; ++i) {
        if (i != 43 && i != 44) {
            EXPECT_LT(t[size_t(i)], t[size_t(i - 1)]) << i;
        }
    }
    EXPECT_LT(t[44], t[42]);
}

TEST(IsmerOsc, IncrementScaleAndDepthCoefficient) {
    EXPECT_EQ(IsmerIncrementScale(44100.0f), 7430384);
    // The depth coefficient is signed around 64: setting 0 gives about -0.7 x 2^23, 64 gives
    // exactly 0 and higher settings are positive.
    EXPECT_EQ(IsmerLfo::DepthCoefficient(0), -5872025);
    EXPECT_EQ(IsmerLfo::DepthCoefficient(64), 0);
    EXPECT_GT(IsmerLfo::DepthCoefficient(127), 0);
}

TEST(IsmerLfo, SpeedGivesTheRatesAndEnvelopeTimes) {
    struct Row {
        int speed;
        double hz, envelopeSeconds;
    };
    for (const Row row : {Row{0, 0.04, 6.3}, Row{64, 24.0, 0.368}, Row{127, 17700.0, 0.0064}}) {
        IsmerLfo lfo(44100.0f);
        lfo.Reset(IsmerLfo::kEnvelope, row.speed, 100);
        EXPECT_NEAR(lfoHz(lfo.Increment()), row.hz, row.hz * 0.03) << row.speed;
        // Turns the envelope's step per sample into the time needed to cross the full range of
        // 2^23 - 1: a step near 517 takes about 16,200 samples, or 0.368 s. Both tolerances are 3
        // % of the expected value.
        EXPECT_NEAR(8388607.0 / lfo.EnvelopeStep() / 44100.0, row.envelopeSeconds, row.envelopeSeconds * 0.03)
            << row.speed;
    }
}

// A depth of 64 makes the coefficient 0, so all three outputs must be exactly 0 at every sample,
// not merely small.
TEST(IsmerLfo, DepthOfSixtyFourGivesNoModulationOfAnyShape) {
    for (int type = 0; type <= 5; ++type) {
        IsmerLfo lfo(44100.0f);
        lfo.Reset(type, 90, 64);
        for (int i = 0; i < 2000; ++i) {
            lfo.Process();
            ASSERT_EQ(lfo.Output(), 0) << type;
            ASSERT_EQ(lfo.PhaseNoise(), 0) << type;
            ASSERT_EQ(lfo.OutputOffset(), 0) << type;
        }
    }
}

TEST(IsmerLfo, SampleAndHoldTakesANewValueExactlyWhenTheSawWraps) {
    IsmerLfo lfo(44100.0f);
    lfo.Reset(IsmerLfo::kSampleHold, 100, 127);
    int32_t previousSaw = 0, held = 0;
    int wraps = 0, changes = 0;
    for (int i = 0; i < 20000; ++i) {
        lfo.Process();
        // The saw falls from sample to sample, so a rise can only be its wrap back to the top.
        const bool wrapped = previousSaw < lfo.Saw();
        if (lfo.Output() != held) {
            ++changes;
            // Checks one direction only, that no change happens without a wrap. The opposite
            // direction is left to the count after the loop, which lets up to about a tenth of the
            // wraps repeat the held value.
            EXPECT_TRUE(wrapped) << i;
        }
        wraps += wrapped;
        held = lfo.Output();
        previousSaw = lfo.Saw();
    }
    // A drawn value repeats only when the noise filter saturates twice in a row.
    EXPECT_GT(wraps, 10);
    EXPECT_GT(changes, wraps * 9 / 10);
}

TEST(IsmerOsc, LimitsBothZeroLeavePitchWithoutEffect) {
    // The null pointer means there is no main oscillator to follow. The two extreme pitches must
    // give the same base value of 55,924.
    IsmerOsc low(44100.0f, nullptr), high(44100.0f, nullptr);
    low.Setup(0, params({{kPitch, 0}}));
    high.Setup(127, params({{kPitch, 127}}));
    EXPECT_EQ(low.SmoothedPitch(), 55924);
    EXPECT_EQ(high.SmoothedPitch(), 55924);
    IsmerOsc wide(44100.0f, nullptr);
    wide.Setup(127, params({{kPitch, 127}, {kLoLimit, 0}, {kHiLimit, 2047}}));
    // With the range fully open the pitch is the squared limit, scaled: 2,047^2 x 328 =
    // 1,374,388,552, which still fits in 32 bits, and shifted right by 8 it is 5,368,705.
    EXPECT_EQ(wide.SmoothedPitch(), (2047 * 2047 * 328) >> 8);
}

TEST(IsmerOsc, SubPitchZeroIsHalfTheMainPitch) {
    IsmerOsc main(44100.0f, nullptr);
    // The sub oscillator takes a pointer to main, so main is declared first and also set up first.
    IsmerOsc sub(44100.0f, &main);
    const sp2 p = params({{kPitch, 90}, {kSubPitch, 0}, {kHiLimit, 1200}});
    main.Setup(90, p);
    sub.Setup(0, p);
    EXPECT_EQ(sub.SmoothedPitch(), main.SmoothedPitch() >> 1);
}

TEST(IsmerOsc, InitPhaseStartsOnlyTheSineAtItsPeak) {
    struct Row {
        int wave, initPhase;
        int32_t near;
    };
    for (const Row row : {Row{IsmerOsc::kSine, 127, 4194303}, Row{IsmerOsc::kSine, 0, 0}}) {
        IsmerOsc osc(44100.0f, nullptr);
        osc.Setup(64, params({{kWave, row.wave}, {kInitPhase, row.initPhase}}));
        // The target is 2^22 - 1 for the peak and 0 for the zero crossing; the margin of 20,000 is
        // about 0.5 % of the peak.
        EXPECT_NEAR(osc.Process(), row.near, 20000) << row.wave << " " << row.initPhase;
    }
    // For the other waves the initial phase must have no effect at all, so the two oscillators are
    // compared sample by sample for exact equality.
    for (int wave : {IsmerOsc::kTriangle, IsmerOsc::kSquare, IsmerOsc::kSaw}) {
        IsmerOsc a(44100.0f, nullptr), b(44100.0f, nullptr);
        a.Setup(64, params({{kWave, wave}, {kInitPhase, 0}}));
        b.Setup(64, params({{kWave, wave}, {kInitPhase, 127}}));
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(a.Process(), b.Process()) << wave;
    }
}

TEST(IsmerOsc, ToneFollowsTheSquareOfThePitchValue) {
    IsmerOsc osc(44100.0f, nullptr);
    osc.Setup(64, params({{kPitch, 64}}));
    osc.Process();
    // Pitch 55,924 + 251,658: (307,582 / 2^23)^2 x 19,531.25 Hz.
    const double x = 307582.0 / 8388608.0;
    // The expected tone is about 26.26 Hz: 307,582 / 2^23 is 0.03667, and its square times
    // 19,531.25 gives that figure.
    EXPECT_NEAR(osc.PhaseIncrement() / 16777216.0 * 44100.0, x * x * 19531.25, 0.2);
}

TEST(IsmerNoise, RegisterStartsAt4660AndFeedsBack0x20C9) {
    IsmerNoiseSource first;
    EXPECT_EQ(first.Register(), 4660);
    EXPECT_EQ(first.Process(), 8388607);
    // Bit 30 of 4,660 is clear, so the sample is positive and the feedback applies: 0x1234 shifted
    // left is 0x2468, and with 0x20C9 mixed in it becomes 0x04A1.
    EXPECT_EQ(first.Register(), (4660 << 1) ^ 0x20C9);
    // Bit 30 set: a negative sample and no feedback.
    IsmerNoiseSource noise;
    // An independent model of the register, unsigned so that bits shifted past the top simply drop
    // off.
    uint32_t s = 4660;
    int negative = 0;
    for (int i = 0; i < 64; ++i) {
        const bool set = (s & (1u << 30)) != 0;
        const int32_t expected = set ? -8388608 : 8388607;
        s = (s << 1) ^ (set ? 0u : 0x20C9u);
        ASSERT_EQ(noise.Process(), expected) << i;
        negative += set;
    }
    // Makes sure the negative branch was reached. From 4,660, bit 30 is first set before the
    // twentieth sample, well inside the 64.
    EXPECT_GT(negative, 0);
}

TEST(IsmerNoise, NoiseTypeChangeClearsTheFilterButColourDoesNot) {
    MMF filter;
    filter.Update(0, 60);
    // Full-scale alternating input fills the filter's state; the assertion after it makes sure
    // there is something to clear.
    for (int i = 0; i < 100; ++i)
        filter.Process(i % 2 ? 8388607 : -8388608);
    ASSERT_NE(filter.Band(), 0);
    const int32_t band = filter.Band();
    filter.Update(0, 100);
    EXPECT_EQ(filter.Band(), band);
    EXPECT_EQ(filter.Coefficient(), IsmerCutoffTable()[100] >> 1);
    filter.Update(1, 100);
    EXPECT_EQ(filter.Band(), 0);
    EXPECT_EQ(filter.Low(), 0);
}

TEST(IsmerSmoother, JumpSettlesAndANewTargetGlides) {
    IsmerSmoother s;
    s.Jump(1000000);
    EXPECT_TRUE(s.Settled());
    s.SetTarget(2000000);
    s.Step();
    EXPECT_GT(s.Value(), 1000000);
    EXPECT_LT(s.Value(), 2000000);
    for (int i = 0; i < 5000; ++i)
        s.Step();
    // The glide only has to come within 400 of the target, 0.04 % of the distance travelled.
    EXPECT_NEAR(s.Value(), 2000000, 400);
}
