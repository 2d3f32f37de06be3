// One Ismer drum voice: its tables, envelopes, mix, routing and trigger rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IsmerSnareSynth.h"

using namespace velmar::sorvik::plugin::ismer;

namespace {

constexpr int32_t kAmpScale = 134217724;

// The voice's two buses over n frames.
struct Buses {
    explicit Buses(unsigned n) : samples(4, std::vector<int16_t>(n, 0)) {}
    // Buffers 0 and 1 form the first bus, 2 and 3 the second. The pointers refer to this object's
    // own vectors, so it must outlive the render call, and offset plus the rendered frames must
    // not exceed n.
    IsmerBusPair pair(unsigned offset = 0) {
        return {IsmerBus{samples[0].data() + offset, samples[1].data() + offset},
                IsmerBus{samples[2].data() + offset, samples[3].data() + offset}};
    }
    std::vector<std::vector<int16_t>> samples;
};

// Triggers the voice and renders in one go. The voice is taken by reference and keeps its state,
// so a later Render continues the same sound.
std::vector<std::vector<int16_t>> play(IsmerSnareSynth& voice, unsigned n, int velocity = 127) {
    Buses buses(n);
    voice.KeyOn(velocity);
    voice.Render(buses.pair(), n);
    return buses.samples;
}

// Summed as double because two full-scale squares, about 1.07 billion each, would already overflow
// a 32-bit int. The result is 0 only if every sample from the given start is 0.
double energy(const std::vector<int16_t>& x, size_t from = 0) {
    double e = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        e += double(x[i]) * x[i];
    return e;
}

IsmerSnareSynth voiceWith(std::initializer_list<std::pair<int, int>> values) {
    IsmerSnareSynth voice(44100.0f, kAmpScale);
    for (auto [index, value] : values)
        voice.SetIntValue(index, value);
    return voice;
}

} // namespace

TEST(IsmerVoice, DecayTableTriggerScalesAndPeak) {
    IsmerSnareSynth voice(44100.0f, kAmpScale);
    EXPECT_EQ(voice.OscEG().DecayEntry(0), 8165309);
    EXPECT_EQ(voice.OscEG().DecayEntry(127), 8388457);
    // Neighbouring entries may be equal, so the table is only required never to fall.
    for (int i = 1; i < 128; ++i)
        EXPECT_GE(voice.OscEG().DecayEntry(i), voice.OscEG().DecayEntry(i - 1)) << i;
    EXPECT_EQ(voice.OscEG().TriggerScale(), 520);
    EXPECT_EQ(voice.NoiseEG().TriggerScale(), 364);
    // The trigger coefficient is the scale times the velocity squared: 520 x 127^2 = 8,387,080 for
    // the oscillator and 364 x 127^2 = 5,870,956 for the noise, whose scale is 0.7 of the first.
    EXPECT_EQ(voice.OscEG().calcTriggerCoef(127), 8387080);
    EXPECT_EQ(voice.NoiseEG().calcTriggerCoef(127), 5870956);
}

TEST(IsmerVoice, SetIntValueClampsIntoTheRange) {
    IsmerSnareSynth voice(44100.0f, kAmpScale);
    EXPECT_EQ(voice.SetIntValue(kLoLimit, 5000), 2047);
    EXPECT_EQ(voice.SetIntValue(kWave, -4), 0);
    EXPECT_EQ(voice.SetIntValue(kNoiseType, 9), 2);
    // Valid indices are 0..21. Index 22 stores nothing and reads as 0, where a valid index returns
    // the clamped value.
    EXPECT_EQ(voice.SetIntValue(22, 5), 0);
    EXPECT_EQ(voice.GetIntValue(22), 0);
    EXPECT_EQ(voice.GetIntValue(kSubPitch), 70);
}

TEST(IsmerVoice, AttackZeroIsAtThePeakOnTheSecondSampleAndAttack43RisesLikeAttack9) {
    IsmerSnareSynth instant = voiceWith({{kAttack, 0}});
    Buses buses(2);
    instant.KeyOn(127);
    instant.Render(buses.pair(), 1);
    // A single rendered sample is enough to bring the level to the full trigger coefficient for
    // velocity 127.
    EXPECT_EQ(instant.OscEG().Level(), 8387080);

    auto samplesToPeak = [](int attack) {
        IsmerSnareSynth voice = voiceWith({{kAttack, attack}});
        Buses b(1);
        voice.KeyOn(127);
        // One sample is rendered before the peak is read, because a KeyOn takes effect only in the
        // next Render.
        voice.Render(b.pair(), 1);
        int n = 1;
        // The cap of 100,000 samples stops an envelope that never reaches its peak from hanging
        // the test.
        while (voice.OscEG().Level() < voice.OscEG().Peak() && n < 100000) {
            voice.Render(b.pair(), 1);
            ++n;
        }
        return n;
    };
    EXPECT_EQ(samplesToPeak(43), samplesToPeak(9));
    // Follows from the attack table: entry 43 repeats entry 9's 5,219,304, about 13 times the
    // 392,387 of entry 42.
    EXPECT_GT(samplesToPeak(42), 10 * samplesToPeak(9));
    EXPECT_GT(samplesToPeak(112), samplesToPeak(64));
}

TEST(IsmerVoice, BalanceZeroPlaysTheMainOscillatorAndBalance127KeepsSomeOfIt) {
    // The smoothed balance starts halfway and settles within a few thousand samples.
    auto tail = [](int balance, int pitch, int subPitch) {
        // The high limit has to be raised here, because with both limits at 0 the pitch settings
        // have no effect and every tail would sound alike.
        IsmerSnareSynth voice =
            voiceWith({{kBalance, balance}, {kPitch, pitch}, {kSubPitch, subPitch}, {kHiLimit, 900}});
        auto out = play(voice, 12000);
        return std::vector<int16_t>(out[0].begin() + 6000, out[0].end());
    };
    // Two very different sub pitches must give identical samples, which is only possible if the
    // sub is wholly absent from the mix.
    EXPECT_EQ(tail(0, 80, 10), tail(0, 80, 120));
    EXPECT_NE(tail(127, 80, 10), tail(127, 80, 120));
    // At 127 the main oscillator still sounds: about 30 % of it against 70 % of the sub.
    const std::vector<int16_t> both = tail(127, 80, 64);
    EXPECT_NE(both, tail(127, 100, 64));
}

TEST(IsmerVoice, NoiseLevelZeroSilencesTheNoisePathAndItsEnvelopeStillFinishes) {
    auto out = [](int noiseLevel, int noiseType) {
        IsmerSnareSynth voice = voiceWith({{kNoiseLevel, noiseLevel}, {kNoiseType, noiseType}, {kNoiseColor, 90}});
        auto o = play(voice, 4000);
        return std::make_pair(o[0], voice.NoiseEG().Finished());
    };
    const auto [silent, finished] = out(0, 1);
    EXPECT_TRUE(finished);
    // At noise level 0 the two noise types must match exactly; the check at level 100 then shows
    // that the type does change the sound once it is audible.
    EXPECT_EQ(silent, out(0, 2).first);
    EXPECT_NE(out(100, 1).first, out(100, 2).first);
}

TEST(IsmerVoice, MuteSilencesOnlyTheNextTrigger) {
    IsmerSnareSynth plain = voiceWith({{kDecay, 100}});
    IsmerSnareSynth muted = voiceWith({{kDecay, 100}});
    const auto a = play(plain, 1000);
    const auto b = play(muted, 1000);
    // Set while the sound is still running. The renders that follow have no KeyOn, so they
    // continue it, and both voices must stay identical.
    muted.SetIntValue(kMute, 1);
    Buses x(2000), y(2000);
    plain.Render(x.pair(), 2000);
    muted.Render(y.pair(), 2000);
    EXPECT_EQ(x.samples, y.samples); // the sounding voice keeps its level
    EXPECT_GT(energy(y.samples[0]), 0.0);
    // This call triggers again, and only now is the mute applied.
    const auto again = play(muted, 2000);
    EXPECT_EQ(energy(again[0]) + energy(again[1]), 0.0);
}

TEST(IsmerVoice, TwoKeyOnsBeforeARenderGiveOneTriggerWithTheLaterVelocity) {
    IsmerSnareSynth twice(44100.0f, kAmpScale), once(44100.0f, kAmpScale);
    twice.KeyOn(127);
    twice.KeyOn(40);
    // Velocity 0 neither triggers nor cancels the pending trigger, which keeps velocity 40.
    twice.KeyOn(0); // ignored
    Buses a(3000), b(3000);
    twice.Render(a.pair(), 3000);
    once.KeyOn(40);
    once.Render(b.pair(), 3000);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_GT(energy(a.samples[0]), 0.0);
}

TEST(IsmerVoice, FxSendMovesASoundingVoiceToTheOtherBusWithinAFewSamples) {
    // The long decay keeps the voice sounding through both blocks of 256, so the energy can be
    // followed from one bus to the other.
    IsmerSnareSynth voice = voiceWith({{kDecay, 110}, {kPitch, 100}, {kHiLimit, 800}});
    Buses first(256);
    voice.KeyOn(127);
    voice.Render(first.pair(), 256);
    EXPECT_GT(energy(first.samples[0]), 0.0);
    EXPECT_EQ(energy(first.samples[2]), 0.0);
    voice.SetIntValue(kFxSend, 1);
    Buses next(256);
    voice.Render(next.pair(), 256);
    // The switch is seen at the next control update (sample 256 of the sound) and glides.
    EXPECT_EQ(voice.BusGain(0), 0);
    EXPECT_EQ(voice.BusGain(1), 32767);
    // The first 16 samples are left out to allow for the glide; after them the old bus must be
    // exactly silent.
    EXPECT_EQ(energy(next.samples[0], 16), 0.0);
    EXPECT_GT(energy(next.samples[2], 16), 0.0);
}

TEST(IsmerVoice, ASoundEndsInExactSilenceAndTheVoiceGoesIdle) {
    IsmerSnareSynth voice = voiceWith({{kDecay, 40}, {kNoiseLevel, 80}, {kNoiseDecay, 40}, {kLowBoost, 90}});
    Buses buses(1);
    voice.KeyOn(127);
    int frames = 0;
    // The frames == 0 test forces the first render, since a voice that has only received KeyOn may
    // not be active yet.
    while (voice.Active() || frames == 0) {
        voice.Render(buses.pair(), 1);
        // The count rises inside the assertion, and a failure leaves the test, so a voice that
        // never ends stops the loop at one second.
        ASSERT_LT(++frames, 44100);
    }
    Buses after(2000);
    voice.Render(after.pair(), 2000);
    EXPECT_EQ(energy(after.samples[0]) + energy(after.samples[1]), 0.0);
}

TEST(IsmerVoice, OutputDoesNotDependOnHowTheRenderCallsAreSplit) {
    // Modulation, noise and punch are all turned on, so that more of the voice's running state has
    // to survive from one call to the next.
    const sp2 sound = [] {
        sp2 p = kIsmerVoiceDefaults;
        p[kModType] = 4;
        p[kModDepth] = 110;
        p[kModSpeed] = 90;
        p[kNoiseLevel] = 90;
        p[kPunch] = 60;
        return p;
    }();
    auto render = [&](unsigned piece) {
        IsmerSnareSynth voice(44100.0f, kAmpScale);
        for (int i = 0; i < kVoiceParameterCount; ++i)
            voice.SetIntValue(i, sound[i]);
        Buses buses(3000);
        voice.KeyOn(100);
        for (unsigned at = 0; at < 3000; at += piece) {
            // The pitch change must fall on a call boundary, so each piece has to divide 1,500.
            // That is also why the reference is two calls of 1,500 and not one of 3,000.
            if (at == 1500)
                voice.SetIntValue(kPitch, 20);
            voice.Render(buses.pair(at), std::min(piece, 3000 - at));
        }
        return buses.samples;
    };
    const auto whole = render(3000 / 2);
    for (unsigned piece : {1u, 5u, 100u, 300u})
        EXPECT_EQ(render(piece), whole) << piece;
}
