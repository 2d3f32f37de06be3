/*
 * Pins the Krevis lookup tables, playback increments, update clock, envelopes and modulation
 * generator to fixed numbers and rules. The table tests compare chosen rows exactly or closely and
 * then check the shape between them. The update tests build small states of their own and step
 * them by hand, telling each step how many samples it covers and at what rate. State carries over
 * from one call to the next within a test, so the order of the calls is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tg/KrevisEnvelope.h"
#include "tg/KrevisVoiceTables.h"

using namespace velmar::pellux::plugin;

TEST(KrevisVoiceTables, CurvesMeetTheirFixedRowsAndKeepTheirShape) {
    const auto& t = KrevisVoiceTables::Get();
    EXPECT_FLOAT_EQ(t.cutoff[0], 0.001167f);
    EXPECT_FLOAT_EQ(t.cutoff[60], 0.037341f);
    EXPECT_FLOAT_EQ(t.cutoff[127], 0.986389f);
    // Row 128 lies past the rising part of the curve and is zero, which is why the loops below
    // stop at 127.
    EXPECT_EQ(t.cutoff[128], 0.0f);
    // Each of these rows is one semitone above the last, so 60 rows span five octaves: 0.001167
    // times 32 is about 0.03734, the value fixed for row 60. From row 61 on only a strict rise is
    // required.
    for (int k = 1; k <= 60; ++k)
        EXPECT_NEAR(t.cutoff[size_t(k)] / t.cutoff[size_t(k - 1)], std::exp2(1.0 / 12.0), 1e-4) << k;
    for (int k = 61; k <= 127; ++k)
        EXPECT_GT(t.cutoff[size_t(k)], t.cutoff[size_t(k - 1)]) << k;

    EXPECT_EQ(t.resonance[0], 0.0f);
    EXPECT_FLOAT_EQ(t.resonance[1], 0.014702f);
    EXPECT_FLOAT_EQ(t.resonance[60], 0.689395f);
    EXPECT_FLOAT_EQ(t.resonance[127], 0.996032f);
    EXPECT_EQ(t.drive[0], 1.0f);
    EXPECT_FLOAT_EQ(t.drive[1], 0.995437f);
    EXPECT_FLOAT_EQ(t.drive[60], 0.726199f);
    EXPECT_FLOAT_EQ(t.drive[127], 0.249977f);
    for (int i = 1; i < 128; ++i) {
        EXPECT_GT(t.resonance[size_t(i)], t.resonance[size_t(i - 1)]) << i;
        EXPECT_LT(t.drive[size_t(i)], t.drive[size_t(i - 1)]) << i;
    }

    EXPECT_FLOAT_EQ(t.velocity[0], 0.00366f);
    EXPECT_FLOAT_EQ(t.velocity[8], 0.00366f);
    // -34.2 dB is a gain of about 0.0195, which lies between rows 8 and 128.
    EXPECT_NEAR(20 * std::log10(t.velocity[64]), -34.2, 0.05);
    EXPECT_FLOAT_EQ(t.velocity[128], 0.12967f);
    EXPECT_EQ(t.velocity[255], 1.0f);
    // The rise need not be strict here, because rows 0 to 8 share one value.
    for (int i = 1; i < 256; ++i)
        EXPECT_GE(t.velocity[size_t(i)], t.velocity[size_t(i - 1)]) << i;
}

TEST(KrevisVoiceTables, PlaybackIncrementFollowsThePitchWithinItsLimits) {
    // Equal pitches give 8192, the unity step; an octave up doubles it and an octave down halves
    // it.
    EXPECT_EQ(KrevisPlaybackIncrement(69.0f, 69.0f), 8192);
    EXPECT_EQ(KrevisPlaybackIncrement(81.0f, 69.0f), 16384);
    EXPECT_EQ(KrevisPlaybackIncrement(57.0f, 69.0f), 4096);
    // Beyond +127 and below -88 semitones the limits hold.
    EXPECT_EQ(KrevisPlaybackIncrement(120.0f, -40.0f), KrevisPlaybackIncrement(127.0f, 0.0f));
    EXPECT_EQ(KrevisPlaybackIncrement(0.0f, 100.0f), KrevisPlaybackIncrement(0.0f, 88.0f));
    // 8192 * 2^(-88/12) is about 50.8 and rounds to 51, so even the lowest pitch still advances.
    EXPECT_EQ(KrevisPlaybackIncrement(0.0f, 88.0f), int32_t(std::lround(std::exp2(-88.0 / 12.0) * 8192.0)));
    // Fractions: half a semitone up within the table's resolution.
    EXPECT_NEAR(KrevisPlaybackIncrement(69.5f, 69.0f), 8192.0 * std::exp2(0.5 / 12.0), 4.0);
    // A quarter of a semitone down is about 8074.5; the tolerance of 4 amounts to a little under
    // one cent.
    EXPECT_NEAR(KrevisPlaybackIncrement(68.75f, 69.0f), 8192.0 * std::exp2(-0.25 / 12.0), 4.0);
}

TEST(KrevisVoiceTables, DriveStartValueFollowsItsClosedForm) {
    // The closed form evaluated term by term in extended precision (its middle sum cancels
    // to about 1e-11, so double precision term by term would be rounding noise).
    struct Case {
        double rate, value;
    } cases[] = {{44100.0, -0.0004624809057}, {48000.0, -0.0004248998879}, {96000.0, -0.0002124585122}};
    // The tolerance is relative, a thousandth of each value, since the values themselves are below
    // 0.0005.
    for (const auto& c : cases)
        EXPECT_NEAR(KrevisDriveStartValue(c.rate), c.value, 1e-3 * std::fabs(c.value)) << c.rate;
    // The frequency caps at half the rate: very low rates still give a finite value.
    EXPECT_TRUE(std::isfinite(KrevisDriveStartValue(20.0)));
}

TEST(KrevisVoiceUpdate, VoicesUpdate690TimesASecondEvery63Or64Samples) {
    KrevisUpdateClock clock;
    int updates = 0, last = -1;
    // One second of samples: 44100 / 690 is about 63.9, so 630 intervals of 64 and 60 intervals of
    // 63 fill it exactly.
    for (int i = 0; i < 44100; ++i) {
        int32_t n = 0;
        if (clock.Tick(44100, n)) {
            ++updates;
            EXPECT_TRUE(n == 63 || n == 64) << n;
            // The first update has no predecessor to measure a distance from.
            if (last >= 0) {
                EXPECT_TRUE(i - last == 63 || i - last == 64);
            }
            last = i;
        }
    }
    EXPECT_EQ(updates, 690);
}

TEST(KrevisVoiceUpdate, EnvelopeStagesFollowTheirRules) {
    const int32_t R = 44100;
    KrevisEgTimes t;
    t.sustain = 0.5f;
    t.decay = 0.5f;
    // An attack of 0 reaches full level in one update and holds.
    KrevisEnvelope eg{0.0f, kEgAttack, 0};
    KrevisFilterEgUpdate(eg, t, 64, R);
    EXPECT_EQ(eg.value, 1.0f);
    EXPECT_EQ(eg.state, kEgTopHold);
    // This update only moves the state from the hold to the decay; the value starts to fall with
    // the next one.
    KrevisFilterEgUpdate(eg, t, 64, R);
    EXPECT_EQ(eg.state, kEgDecay);
    KrevisFilterEgUpdate(eg, t, 64, R);
    EXPECT_LT(eg.value, 1.0f);
    EXPECT_GT(eg.value, 0.5f);
    // A sustain above the value jumps to it at once.
    eg.value = 0.2f;
    KrevisFilterEgUpdate(eg, t, 64, R);
    EXPECT_EQ(eg.value, 0.5f);
    // A slow attack takes many updates.
    KrevisEnvelope slow{0.0f, kEgAttack, 0};
    KrevisEgTimes slowTimes;
    slowTimes.attack = 0.5f;
    KrevisFilterEgUpdate(slow, slowTimes, 64, R);
    EXPECT_LT(slow.value, 0.1f);
    // Filter release ends at off below 0.00001.
    KrevisEnvelope release{0.000005f, kEgRelease, 0};
    // The value must become exactly 0, not just stay tiny, when the state turns to off.
    KrevisFilterEgUpdate(release, t, 64, R);
    EXPECT_EQ(release.state, kEgOff);
    EXPECT_EQ(release.value, 0.0f);
}

TEST(KrevisVoiceUpdate, AmplitudeReleaseHalvesBelow004AndEndsAt0001) {
    KrevisEgTimes t;
    t.release = 1.0f; // slow: the factor alone would take long
    KrevisEnvelope eg{0.039f, kEgRelease, 0};
    float previous = eg.value;
    int updates = 0;
    // The end is reported one call late: the sixth halving reaches 0.00061 and still returns
    // kNone, and the seventh call finds the value at or below 0.001 and returns an event, which
    // leaves the count at 6.
    while (KrevisAmpEgUpdate(eg, t, 64, 44100, false) == KrevisEgEvent::kNone) {
        EXPECT_FLOAT_EQ(eg.value, previous * 0.5f);
        previous = eg.value;
        // Stops the test if the envelope never reports its end.
        ASSERT_LT(++updates, 20);
    }
    EXPECT_LE(eg.value, 0.001f);
    EXPECT_EQ(updates, 6); // 0.039 / 2^6 = 0.00061
    // Above 0.04 the release factor applies.
    KrevisEnvelope loud{0.5f, kEgRelease, 0};
    KrevisAmpEgUpdate(loud, t, 64, 44100, false);
    EXPECT_GT(loud.value, 0.49f);
}

TEST(KrevisVoiceUpdate, PendingNoteWaitsForSilenceAndKeyOffHoldEnds) {
    KrevisEgTimes t;
    KrevisEnvelope eg{0.7f, kEgRestart, 0};
    // A restart takes two updates: the first silences the voice and reports nothing, the second
    // reports that the pending note may start. kEgStop below follows the same two steps but
    // reports the end of the voice.
    EXPECT_EQ(KrevisAmpEgUpdate(eg, t, 64, 44100, false), KrevisEgEvent::kNone);
    EXPECT_EQ(eg.value, 0.0f);
    EXPECT_EQ(KrevisAmpEgUpdate(eg, t, 64, 44100, false), KrevisEgEvent::kRestart);
    KrevisEnvelope stop{0.3f, kEgStop, 0};
    EXPECT_EQ(KrevisAmpEgUpdate(stop, t, 64, 44100, false), KrevisEgEvent::kNone);
    EXPECT_EQ(KrevisAmpEgUpdate(stop, t, 64, 44100, false), KrevisEgEvent::kEnded);
    KrevisEnvelope hold{1.0f, kEgTopHold, 0};
    EXPECT_EQ(KrevisAmpEgUpdate(hold, t, 64, 44100, true), KrevisEgEvent::kHoldEnded);
}

TEST(KrevisVoiceUpdate, ModulationGeneratorRatesAndWaves) {
    EXPECT_NEAR(1.0 / KrevisMgFrequencyHz(0.0f), 200.0, 1e-9);
    EXPECT_NEAR(KrevisMgFrequencyHz(1.0f), 99.955, 1e-9);
    // Free running at 0.5 Hz-ish: count wraps over ten seconds of updates.
    KrevisMg mg;
    // Inverts the rate curve (199.9 * x^3 + 0.01) / 2, which gives 0.005 Hz at 0 and 99.955 Hz at
    // 1; for 1 Hz the setting is about 0.215.
    const float f = std::cbrt((2.0f * 1.0f - 0.01f) / 199.9f); // 1 Hz
    int wraps = 0;
    KrevisUpdateClock clock;
    for (int i = 0; i < 441000; ++i) {
        int32_t n = 0;
        if (clock.Tick(44100, n)) {
            mg.Advance(f, n, 44100);
            // The flag has to be read after each Advance, as it holds only for the update in which
            // the phase wrapped.
            wraps += mg.wrapped ? 1 : 0;
            mg.ComputeOutput(0);
        }
    }
    EXPECT_NEAR(wraps, 10, 1);
    struct Case {
        int wave;
        float phase, output;
    } cases[] = {{0, 0.0f, 0.5f}, {0, -1.0f, -0.5f}, {1, -1.0f, 0.5f}, {2, 1.0f, 0.5f}, {3, 0.5f, -0.5f}, {3, -0.5f, 0.5f}};
    // The phase is set directly, between -1 and 1, so each wave is checked without running the
    // clock.
    for (const auto& c : cases) {
        mg.phase = c.phase;
        mg.ComputeOutput(c.wave);
        EXPECT_FLOAT_EQ(mg.output, c.output) << c.wave << " " << c.phase;
    }
    // Sample & hold draws from its register (seeded 0x6D70) at each wrap only.
    KrevisMg sh;
    sh.Restart(4);
    // The first output comes from the seed before the register moves: 0x6D70 >> 7 is 218, which is
    // -38 as a signed byte, and -38 / 256 is -0.1484375.
    EXPECT_FLOAT_EQ(sh.output, float(int8_t(uint8_t(0x6D70 >> 7))) / 256.0f);
    const float held = sh.output;
    // Without an Advance there is no wrap, so computing again must return the held value.
    sh.ComputeOutput(4);
    EXPECT_EQ(sh.output, held);
    EXPECT_NE(sh.shift, 0x6D70);
}

TEST(KrevisVoiceUpdate, TempoSyncedCycles) {
    // "1/4" (24 clocks) x "04" at 120 BPM: four beats, 2 s.
    EXPECT_EQ(KrevisMgBaseNoteClocks(3), 24);
    EXPECT_DOUBLE_EQ(KrevisMgCycleSamples(44100, 24, 4, 120) / 44100.0, 2.0);
    EXPECT_EQ(KrevisMgBaseNoteClocks(2), 36); // "1/2T"
    // The clock counts fall as the index rises, from 96 for a whole note to 3 for a thirty-second.
    const int clocks[] = {96, 48, 36, 24, 16, 12, 8, 6, 4, 3};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(KrevisMgBaseNoteClocks(i), clocks[i]);
}
