// The tape types' chorus and its four-lane modulation LFO.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "TolvarAUv3/Chorus.h"
#include "TolvarAUv3/Compressor.h"
#include "TolvarAUv3/Decimator.h"
#include "TolvarAUv3/LFO.h"
#include "TolvarAUv3/ParametricEQ.h"
#include "TolvarAUv3/TolvarLofiTypes.h"
#include "TolvarAUv3/TolvarPlugin.h"
#include "effects/EQUtil.h"
#include "foundation/HostClock.h"

namespace {

using namespace velmar::tarnvex;
namespace lofi = velmar::sorvik::plugin::tolvar::lofi;
using velmar::sorvik::plugin::tolvar::TolvarPlugin;

constexpr LFO::LaneMask kAllLanes{true, true, true, true};

// Fixes the host clock for a test's LFO seeds.
struct FixedClock {
    // The ticks are captured by value, so each read of the clock gives the same number. Declare it
    // before the units whose seeds should repeat.
    explicit FixedClock(uint64_t ticks) {
        fnd::setHostTimeSource([ticks] { return ticks; });
    }
    // The time source is global; clearing it keeps the fixed time from reaching the tests that
    // follow.
    ~FixedClock() { fnd::setHostTimeSource({}); }
};

// The rate knob is not linear: 0 is 0.001 Hz, 0.3 is 1 Hz and 1 is 32 Hz. Texts, increments and
// the chorus's own rate parameter are checked against this one mapping.
TEST(LFO, RateKnobSyncNoteAndTempoGiveTheirFrequencies) {
    EXPECT_EQ(LFO::frequencyOf(0.3f), 1.0f);
    EXPECT_EQ(LFO::frequencyOf(1.0f), 32.0f);
    EXPECT_EQ(LFO::frequencyOf(0.0f), 0.001f);
    EXPECT_NEAR(LFO::frequencyOf(0.14876f), 0.236f, 1e-3f);
    EXPECT_EQ(LFO::valueText(LFO::kFrequency, 0.3f), "1.000 Hz");
    EXPECT_EQ(LFO::descriptors()[LFO::kFrequency].valueToText(0.3f, 0), "1.000 Hz");
    EXPECT_EQ(LFO::descriptors()[LFO::kReset].valueToText(1.0f, 0), "On");
    EXPECT_EQ(LFO::descriptors()[LFO::kReset].record.flagC, 0);
    EXPECT_NEAR(LFO::rateTextValue("1 Hz"), 0.3f, 1e-6f);
    EXPECT_NEAR(LFO::rateTextValue("32"), 1.0f, 1e-6f);
    // A rate above the 32 Hz top is not clamped to the knob's end but gives 0.
    EXPECT_EQ(LFO::rateTextValue("40"), 0.0f);
    EXPECT_NEAR(Chorus::descriptors()[Chorus::kLfoRate].textToValue("1"), 0.3f, 1e-6f);

    LFO lfo(44100.0f, kAllLanes);
    // Lane -1 addresses the four lanes together; 0 to 3 address one. An increment is the share of
    // a cycle per sample, the frequency divided by the sample rate.
    lfo.setParameter(LFO::kFrequency, 0.3f, -1);
    EXPECT_FLOAT_EQ(lfo.increment(2), 1.0f / 44100.0f);
    // Sync on, "1/4" (index 12) at 120 BPM: four cycles a whole note, 2 Hz; lane 1 only.
    lfo.setParameter(LFO::kSyncSwitch, 1.0f, 1);
    lfo.setParameter(LFO::kSyncNote, 12.0f, 1);
    EXPECT_EQ(LFO::noteName(12), std::string("1/4"));
    EXPECT_FLOAT_EQ(lfo.increment(1), 2.0f / 44100.0f);
    EXPECT_FLOAT_EQ(lfo.increment(0), 1.0f / 44100.0f);
    // At 90 BPM a quarter note lasts two thirds of a second, so the synced lane moves to 1.5 Hz
    // without its note being set again.
    lfo.setTempo(90.0f);
    EXPECT_FLOAT_EQ(lfo.increment(1), 1.5f / 44100.0f);
    EXPECT_EQ(LFO::descendingNotes()[0], 64.0f);
    EXPECT_EQ(LFO::descendingNotes()[24], 0.25f);
    // Index 9 is no parameter.
    lfo.setParameter(9, 5.0f, -1);
    EXPECT_FLOAT_EQ(lfo.increment(1), 1.5f / 44100.0f);
    EXPECT_EQ(LFO::valueText(LFO::kWaveForm, 19.0f), "INVALID");
    EXPECT_EQ(LFO::valueText(LFO::kStartPhase, -15.0f), "-15 deg");
}

TEST(LFO, GeneratorConstantsTimeFactorsAndTables) {
    // Three inputs pin the generator's step, x * 196314165 + 907633515 modulo 2^32: 0 leaves the
    // addend, 1 adds the multiplier once, and the largest value, which acts as -1, subtracts it
    // once.
    EXPECT_EQ(LFO::nextRandom(0), 907633515u);
    EXPECT_EQ(LFO::nextRandom(1), 1103947680u);
    EXPECT_EQ(LFO::nextRandom(0xFFFFFFFFu), 907633515u - 196314165u);
    struct Factor {
        uint32_t k;
        float value;
    };
    // The factor doubles every 32 steps, 0.25 * 2^(k / 32), so 32 gives 0.5. The values are
    // rounded to four decimals and compared almost to the last bit: computing the power directly
    // gives about 0.25547 for k = 1 and would fail against 0.2555.
    for (const Factor f : {Factor{0, 0.25f}, Factor{1, 0.2555f}, Factor{2, 0.2611f}, Factor{32, 0.5f},
                           Factor{126, 3.8304f}, Factor{127, 3.9143f}})
        EXPECT_FLOAT_EQ(LFO::timeFactor(f.k), f.value) << f.k;

    const LFO::Table &s = LFO::sineTable(), &u = LFO::expSawUpTable(), &d = LFO::expSawDownTable(),
                     &x = LFO::expTriTable(), &g = LFO::guitarTable();
    // A cycle is 128 entries long, so the sine peaks at a quarter, 32, and bottoms out at three
    // quarters, 96.
    EXPECT_NEAR(s[32], 1.0f, 1e-7f);
    EXPECT_NEAR(s[96], -1.0f, 1e-7f);
    // The rising curve is a square stretched over -1 to 1 and reaches its end at entry 127, not
    // 128; halfway, entry 64 is still about -0.49.
    for (int i = 0; i < 128; ++i)
        EXPECT_NEAR(u[size_t(i)], 2.0 * std::pow(i / 127.0, 2.0) - 1.0, 6.1e-5) << i;
    // Entries from 128 on lie past the cycle. The saws hold their end value there, while the
    // triangle repeats its beginning.
    EXPECT_EQ(u[128], 1.0f);
    EXPECT_EQ(d[0], 1.0f);
    EXPECT_EQ(d[129], -1.0f);
    EXPECT_EQ(x[0], -1.0f);
    EXPECT_EQ(x[64], 1.0f);
    EXPECT_EQ(x[128], -1.0f);
    EXPECT_EQ(x[129], x[1]);
    // The guitar bump passes its listed points and rises to its peak at 85, then falls.
    struct Point {
        size_t i;
        float g;
    };
    for (const Point p : {Point{14, 0.000207f}, Point{24, 0.066912f}, Point{48, 0.449631f}, Point{72, 0.933198f},
                          Point{85, 0.988447f}, Point{96, 0.785698f}, Point{112, 0.109607f}, Point{123, 0.000237f}})
        EXPECT_NEAR(g[p.i], p.g, 1e-6f) << p.i;
    // The comparisons allow equal neighbours because the bump is flat at 0 on both ends.
    for (size_t i = 0; i < LFO::kTableSize; ++i) {
        if (i <= 13 || i >= 124) {
            EXPECT_EQ(g[i], 0.0f) << i;
        }
        if (i >= 1 && i <= 85) {
            EXPECT_GE(g[i], g[i - 1]) << i;
        } else if (i > 85) {
            EXPECT_LE(g[i], g[i - 1]) << i;
        }
    }
}

TEST(LFO, FadeRisesOverItsLengthAfterEachResetOfThePadResetLanes) {
    LFO lfo(44100.0f, kAllLanes);
    lfo.setParameter(LFO::kWaveForm, LFO::kSawUp, -1);
    lfo.setParameter(LFO::kFade, 1.0f, -1);
    // Only lane 0 resets on a trigger; the other lanes show what must stay untouched.
    lfo.setParameter(LFO::kReset, 1.0f, 0);
    lfo.setParameter(LFO::kFrequency, 1.0f, -1);
    for (int i = 0; i < 1000; ++i)
        lfo.processSample();
    // A fade of 1 lasts 44100 samples, so a full gain after some 1000 samples shows that no fade
    // runs until a trigger resets the lane.
    lfo.trigger(false);
    lfo.processSample();
    EXPECT_EQ(lfo.fadeGain(0), 1.0f);
    // At 32 Hz the samples so far cover about 0.73 of a cycle, so one more sample raises the phase
    // without wrapping. A longer run before this point could wrap it and fail the comparison
    // below.
    const float phase1 = lfo.phase(1);
    lfo.trigger(true);
    // The first sample after the reset has gain 0, which silences the lane whatever its waveform
    // gives, and has moved the phase by one increment.
    lfo.processSample();
    EXPECT_EQ(lfo.fadeGain(0), 0.0f);
    EXPECT_EQ(lfo.getLFOValue(0), 0.0f);
    EXPECT_NEAR(lfo.phase(0), lfo.increment(0), 0.05f * lfo.increment(0));
    EXPECT_EQ(lfo.fadeGain(1), 1.0f);
    EXPECT_GT(lfo.phase(1), phase1);
    for (int i = 1; i <= 44100; ++i) {
        lfo.processSample();
        // The gain counts from the sample after the reset, so step 22050 of 44100 is half way.
        if (i == 22050) {
            EXPECT_NEAR(lfo.fadeGain(0), 0.5f, 1e-3f);
        }
    }
    // Single-precision steps of 1/44100 land within 1e-3 of full after 44100 samples.
    EXPECT_NEAR(lfo.fadeGain(0), 1.0f, 1e-3f);
    // The extra samples use up the rounding left over from the single-precision steps; after them
    // the gain has to stop at exactly 1.
    for (int i = 0; i < 100; ++i)
        lfo.processSample();
    EXPECT_EQ(lfo.fadeGain(0), 1.0f);
}

// Lane values run from 0 to 1, unlike the tables' -1 to 1, so an unbent triangle would average
// 0.5. The two seconds hold 64 whole cycles at 32 Hz, which keeps a partial cycle from shifting
// the mean or the duty.
TEST(LFO, ShapeBendsTheWaveWithinRangeAndSetsTheSquaresDuty) {
    LFO lfo(44100.0f, kAllLanes);
    lfo.setParameter(LFO::kFrequency, 1.0f, -1);
    lfo.setParameter(LFO::kWaveForm, LFO::kTriangle, 0);
    lfo.setParameter(LFO::kCurve, 100.0f, 0);
    lfo.setParameter(LFO::kWaveForm, LFO::kSquare, 1);
    lfo.setParameter(LFO::kCurve, -100.0f, 1);
    lfo.setParameter(LFO::kWaveForm, LFO::kSine, 2);
    int high = 0, frames = 0;
    float lowest = 1.0f, highest = 0.0f, mean = 0.0f;
    for (int i = 0; i < 44100 * 2; ++i) {
        lfo.processSample();
        const auto v = lfo.getLFOValues();
        lowest = std::min(lowest, v[0]);
        highest = std::max(highest, v[0]);
        mean += v[0];
        high += v[1] == 1.0f;
        ++frames;
        EXPECT_GE(v[2], 0.0f);
        EXPECT_LE(v[2], 1.0f);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_GT(mean / float(frames), 0.6f); // bulges upwards
    // A duty of 0.005 is about 7 high samples in a cycle of 1378.
    EXPECT_NEAR(double(high) / frames, 0.005, 0.002);
}

TEST(LFO, LanesAtPlusAndMinusHalfACycleLinkAndFixedSeedsRepeat) {
    LFO lfo(44100.0f, kAllLanes);
    lfo.setParameter(LFO::kStartPhase, 180.0f, 0);
    // 180 and -180 degrees are the same point of the cycle, so lane 2 links to lane 0 and has
    // exactly its phase; 30 and 45 degrees leave lanes 1 and 3 unlinked.
    lfo.setParameter(LFO::kStartPhase, -180.0f, 2);
    lfo.setParameter(LFO::kStartPhase, 30.0f, 1);
    lfo.setParameter(LFO::kStartPhase, 45.0f, 3);
    EXPECT_TRUE(lfo.linked(2));
    EXPECT_FALSE(lfo.linked(1));
    EXPECT_FALSE(lfo.linked(3));
    lfo.processSample();
    EXPECT_EQ(lfo.phase(2), lfo.phase(0));

    // The seeds come from the host clock and the LFO's index: a fixed clock repeats a random
    // waveform exactly, another index gives another sequence.
    auto run = [](uint32_t index) {
        // A new LFO for each run, so nothing but the clock and the index can make two sequences
        // agree or differ.
        LFO random(44100.0f, kAllLanes, index);
        random.setParameter(LFO::kWaveForm, LFO::kRandLevelTime, -1);
        random.setParameter(LFO::kFrequency, 1.0f, -1);
        random.setParameter(LFO::kStartPhaseRandom, 1.0f, -1);
        random.trigger(true);
        std::vector<float> out;
        for (int i = 0; i < 20000; ++i) {
            random.processSample();
            out.push_back(random.getLFOValue(0));
        }
        return out;
    };
    // Set before the first run: with a moving clock two runs of the same index could start from
    // different seeds.
    const FixedClock clock(123456789);
    EXPECT_EQ(run(1), run(1));
    EXPECT_NE(run(1), run(2));
}

// The depth curve is made of straight segments that get steeper: about 2.57 samples per unit up to
// 40, then about 5.15 up to 80. The float just below 40 tests the end of the first segment.
TEST(Chorus, DepthVoicesAndDelaysFromTheirSettings) {
    // 40 opens the second segment, 0.14 below the first one's end (102.86).
    EXPECT_NEAR(Chorus::depthSamples(40.0f), 102.9f, 0.2f);
    EXPECT_NEAR(Chorus::depthSamples(std::nextafter(40.0f, 0.0f)), 102.86f, 0.01f);
    EXPECT_NEAR(Chorus::depthSamples(80.0f), 308.7f, 0.05f);
    EXPECT_NEAR(Chorus::depthSamples(100.0f), 720.1f, 0.05f);
    EXPECT_NEAR(Chorus::depthSamples(20.0f), 51.43f, 0.01f);
    struct Voices {
        float setting;
        uint32_t mask;
        float gain;
    };
    // Each mask bit is a voice, so the settings 0 to 4 give 1, 2, 4, 6 and 8 voices, with a lower
    // gain the more there are. A fraction such as 2.5 acts as 2, and 9 is held at the last
    // setting.
    for (const Voices v : {Voices{0, 0x01, 1.0f}, Voices{1, 0x11, 0.7f}, Voices{2, 0x55, 0.6f},
                           Voices{2.5f, 0x55, 0.6f}, Voices{3, 0xBB, 0.5f}, Voices{4, 0xFF, 0.45f},
                           Voices{9, 0xFF, 0.45f}}) {
        Chorus chorus(44100.0f);
        // A new unit has no voices until the setting has been sent once.
        EXPECT_EQ(chorus.voiceMask(), 0u);
        chorus.setParameter(Chorus::kVoicesSetting, v.setting);
        EXPECT_EQ(chorus.voiceMask(), v.mask) << v.setting;
        EXPECT_EQ(chorus.voiceGain(), v.gain) << v.setting;
    }
    Chorus chorus(44100.0f);
    chorus.setParameter(Chorus::kDelay1, 4.0f);
    chorus.setParameter(Chorus::kDepth, 100.0f);
    // The delay setting is in milliseconds: 4 ms at 44100 Hz is 176.4 samples.
    EXPECT_FLOAT_EQ(chorus.delay(0), 176.4f);
    EXPECT_NEAR(chorus.depth(), 720.1f, 0.05f);
    // A 0 dB shelf passes in either design.
    for (float mode : {0.0f, 1.0f}) {
        chorus.setParameter(Chorus::kLowEqMode, mode);
        chorus.setParameter(Chorus::kHighEqMode, mode);
        // The two quotients are the shelf's gain at zero frequency and at half the sample rate.
        // Both being 1 forces c[0] = 1 and c[1] = -c[2], so the filter passes every frequency
        // unchanged.
        for (const auto& c : {chorus.lowShelf(), chorus.highShelf()}) {
            EXPECT_NEAR((c[0] + c[1]) / (1.0f - c[2]), 1.0f, 1e-6f) << mode;
            EXPECT_NEAR((c[0] - c[1]) / (1.0f + c[2]), 1.0f, 1e-6f) << mode;
        }
    }
}

// One chorus with the given settings, fed a signal; the outputs of the left channel.
// Every unit parameter the settings leave out is set to 0 first (flat shelves), as the
// processor sets them all.
std::vector<float> chorusRun(Chorus& chorus, const std::vector<std::pair<unsigned, float>>& settings, int frames) {
    // The zeros go in before the listed settings, which would otherwise be overwritten. The unit's
    // audio state is not cleared, so a used unit carries its history into the run.
    for (unsigned j = 0; j <= Chorus::kVoicesSetting; ++j)
        chorus.setParameter(j, 0.0f);
    for (const auto& [index, value] : settings)
        chorus.setParameter(index, value);
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        // The sine restarts at frame 0 on each call, which lets the tests compute the expected
        // sample from the frame number alone. The right channel gets a constant.
        float frame[2] = {0.5f * std::sin(float(i) * 0.01f), 0.25f};
        chorus.processSample(frame);
        out.push_back(frame[0]);
    }
    return out;
}

// With delays and depth at 0 the one voice, at gain 1, reads the same frame twice, so the steady
// output is twice the input.
TEST(Chorus, OneVoiceWithoutDelayOrDepthDoublesTheInputAfterTheFirstFrame) {
    Chorus chorus(44100.0f);
    const std::vector<float> out =
        chorusRun(chorus, {{Chorus::kDryWet, 100}, {Chorus::kInput, 100}, {Chorus::kVoicesSetting, 0}}, 8000);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NE(out[1], 0.0f);
    // Once the wet smoother has settled: both readings of the current frame.
    for (int i = 6000; i < 8000; ++i)
        EXPECT_NEAR(out[size_t(i)], 2.0f * 0.5f * std::sin(float(i) * 0.01f), 2e-4f) << i;
}

TEST(Chorus, EightVoicesScaleTheInputAndTheStartPhasesMoveOneSide) {
    Chorus chorus(44100.0f);
    const std::vector<float> out =
        chorusRun(chorus, {{Chorus::kDryWet, 100}, {Chorus::kInput, 100}, {Chorus::kVoicesSetting, 4}}, 8000);
    // Sixteen readings of the current frame per channel at 0.45 each.
    EXPECT_NEAR(out[7999], 16.0f * 0.45f * 0.5f * std::sin(7999.0f * 0.01f), 1e-3f);

    chorus.setParameter(Chorus::kLfoPhaseLeft, 90.0f);
    for (int j = 0; j < 4; ++j)
        for (int lane = 0; lane < 4; ++lane) {
            // Each LFO serves two voices with two lanes each, even lanes left and odd lanes right.
            // LFO 2, lane 2 is voice 5 with offset 210: 90 + 210 = 300 wraps to -60 degrees, a
            // phase of about -0.167.
            const int voice = 2 * j + lane / 2;
            const float offsets[8] = {0, 30, 85, 120, 180, 210, 265, 330};
            // Index 18 reaches only the left lanes: the right ones keep their 0.
            float degrees = 90.0f + offsets[voice];
            // Start phases stay within -180 to 180, so only sums above 180 wrap; exactly 180 is
            // kept.
            if (degrees > 180.0f)
                degrees -= 360.0f;
            if (lane % 2 == 1)
                degrees = 0.0f;
            EXPECT_NEAR(chorus.lfo(j).startPhase(lane), std::round(degrees) / 360.0f, 1e-6f) << j << " " << lane;
        }
    // Trigger off does nothing; the LFO parameters reach all four LFOs.
    chorus.setParameter(Chorus::kLfoRate, 1.0f);
    chorus.trigger(0, false);
    for (int j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ(chorus.lfo(j).increment(3), 32.0f / 44100.0f);
    // Starts outside the LFO's 0 to 1 range, so a call that returns true without writing the value
    // is caught.
    std::pair<float, float> local{-1.0f, -1.0f};
    EXPECT_TRUE(chorus.getLocalLFOValue(local));
    EXPECT_EQ(local.first, chorus.lfo(0).getLFOValue(0));
}

TEST(Chorus, TapePresetsModulateAndAResetUnitSoundsAsANewOne) {
    // Both units need the same LFO seeds, or the exact comparison at the end would fail.
    const FixedClock clock(42);
    std::vector<std::pair<unsigned, float>> tape;
    for (int j = 0; j < 20; ++j)
        tape.emplace_back(unsigned(j), lofi::getSingleFxParameter(lofi::kChorus, 5, j));
    Chorus fresh(44100.0f);
    fresh.prepareToPlay();
    const std::vector<float> first = chorusRun(fresh, tape, 30000);
    EXPECT_NEAR(fresh.depth(), Chorus::depthSamples(92.0f), 1e-3f);
    EXPECT_EQ(fresh.voiceMask(), 1u);
    // The modulated reading wanders around the dry signal: not a plain delay of it.
    double difference = 0.0;
    // Skips the first 20000 frames so that settling is not counted as modulation, and averages
    // over the remaining 10000.
    for (size_t i = 20000; i < first.size(); ++i)
        difference += std::fabs(double(first[i]) - 0.5 * std::sin(double(i) * 0.01));
    EXPECT_GT(difference / 10000.0, 0.01);

    // Leaves eight voices and a full delay history behind, so that reset has something to clear.
    Chorus used(44100.0f);
    chorusRun(used, {{Chorus::kVoicesSetting, 4}, {Chorus::kDepth, 30}}, 20000);
    used.reset();
    used.prepareToPlay();
    // Compares the samples for exact equality: a leftover in a delay line, smoother, filter or LFO
    // that changes the output fails here.
    EXPECT_EQ(chorusRun(used, tape, 30000), first);
}

TEST(TolvarLofi, TapeTypesRunTheChorusAndWarmTwoDiffersFromWarmOne) {
    TolvarPlugin::DspActivity.store(true);
    TolvarPlugin plugin("Tolvar");
    for (int t = 0; t < 8; ++t) {
        // Eight types share the 0 to 1 range, so type t sits at t / 7. Types 3 to 5 have the
        // chorus in slot 0; for the others the cast gives null.
        plugin.setParameter(TolvarPlugin::kLofiType, float(t) / 7.0f);
        const auto* chorus = dynamic_cast<const Chorus*>(plugin.lofiUnit(0));
        EXPECT_EQ(chorus != nullptr, t >= 3 && t <= 5) << t;
        if (chorus) {
            // Parameter 8 of the chorus preset is its depth setting, which the unit holds
            // converted to samples.
            EXPECT_NEAR(chorus->depth(), Chorus::depthSamples(lofi::getSingleFxParameter(lofi::kChorus, t, 8)),
                        1e-3f);
        }
    }
    // "Warm 2" has no unit in slot 0, another decimator and a harder compressor.
    plugin.setParameter(TolvarPlugin::kLofiType, 6.0f / 7.0f);
    EXPECT_NE(dynamic_cast<const ParametricEQ*>(plugin.lofiUnit(0)), nullptr);
    const int warmOneBits = dynamic_cast<const Decimator*>(plugin.lofiUnit(1))->bitDepth();
    const auto* warmOne = dynamic_cast<const Compressor*>(plugin.lofiUnit(2));
    // Copied out before the type changes, because the switch may replace or reconfigure the units
    // these pointers refer to.
    const float ratio1 = warmOne->ratio(), output1 = warmOne->outputGain();
    plugin.setParameter(TolvarPlugin::kLofiType, 1.0f);
    EXPECT_NE(dynamic_cast<const NoEffect*>(plugin.lofiUnit(0)), nullptr);
    EXPECT_NE(dynamic_cast<const Decimator*>(plugin.lofiUnit(1))->bitDepth(), warmOneBits);
    const auto* warmTwo = dynamic_cast<const Compressor*>(plugin.lofiUnit(2));
    EXPECT_NE(warmTwo->ratio(), ratio1);
    EXPECT_NE(warmTwo->outputGain(), output1);
    // Checks the preset tables themselves, so a difference between the units above can be traced
    // to the values behind it.
    for (int j : {3, 4})
        EXPECT_NE(lofi::getSingleFxParameter(lofi::kDecimator, 6, j), lofi::getSingleFxParameter(lofi::kDecimator, 7, j));
    for (int j : {7, 8, 12})
        EXPECT_NE(lofi::getSingleFxParameter(lofi::kCompressor, 6, j),
                  lofi::getSingleFxParameter(lofi::kCompressor, 7, j));
}

// A peaking band at 0 dB: (1, -2c/(1+t), (1-t)/(1+t), 2c/(1+t), (t-1)/(1+t)), a pass.
TEST(ParametricEQ, PeakingBandAtZeroDecibelsHasTheUnityForm) {
    // Loads the whole preset of type 6, whose band 1 is expected to sit at 0 dB.
    ParametricEQ eq(44100.0f);
    for (int j = 0; j < 20; ++j)
        eq.setParameter(unsigned(j), lofi::getSingleFxParameter(lofi::kParametricEQ, 6, j));
    // Maps the knob position to a frequency with the unit's own band curve, so the expectation
    // follows that curve if it changes.
    const float f = curveValue(ParametricEQ::bandCurve(), 0.47785f);
    const auto info = EQUtil::PeakingEQ::CalculateFrequencyInfo(f, 1.0f, 44100.0f);
    const double t = info.t, c = info.c;
    const ParametricEQ::Coeffs& got = eq.bandCoefficients(1);
    // The last two terms are the feedback side with its sign already turned: each is the negative
    // of the matching feed-forward term, so the two sides cancel and the input passes unchanged.
    const double want[5] = {1.0, -2.0 * c / (1.0 + t), (1.0 - t) / (1.0 + t), 2.0 * c / (1.0 + t),
                            (t - 1.0) / (1.0 + t)};
    for (size_t k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(got[k], float(want[k])) << k;
    // Q 0.5 near half the rate reaches the tangent bound.
    EXPECT_FLOAT_EQ(EQUtil::PeakingEQ::CalculateFrequencyInfo(21000.0f, 0.5f, 44100.0f).t,
                    float(std::tan(1.4922565)));
}

} // namespace
