/*
 * Tests the tone generator directly through its program bytes, MIDI events and voice table,
 * without the plugin around it. The fixture writes one synthesized multisound, creates the
 * generator and sets one oscillator per note. A test sends events with a frame offset and the next
 * Process call plays them, so checks on voices follow a run. The functions for volume, pan, pitch
 * and limiting are tested by value. The last tests compare two generators, or two ways of
 * computing, and demand identical results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "FornelMultiSoundGenerator.h"
#include "FornelTG.h"
#include "FornelTestSupport.h"

using namespace velmar::sorvik::plugin::fornel;

namespace {

class FornelEngine : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fornel_test::makeFolder("tg");
        FornelMultiSoundStore::SetFolder(folder_.string());
        const auto plans = velmar::sorvik::tools::fornel::planMultiSounds();
        fornel_test::writeFile(folder_, 0, velmar::sorvik::tools::fornel::synthesize(plans[0]));
        tg_ = std::make_unique<FornelTG>();
        // Byte 59 is the number of oscillators a note starts, each taking a voice of its own. One
        // keeps the counts of notes and voices equal; tests of layers raise it.
        program()[59] = 1;
    }
    void TearDown() override {
        tg_.reset();
        std::filesystem::remove_all(folder_);
    }
    uint8_t* program() { return tg_->EditProgram(0); }
    uint8_t* osc(int n) { return program() + FornelTG::OscOffset(n); }
    // Sets a byte in every oscillator block.
    void setAll(int offset, uint8_t value) {
        for (int n = 0; n < 3; ++n)
            osc(n)[offset] = value;
    }
    // Renders in blocks of up to 512 frames and appends the left channel to last_, which keeps
    // growing through the test. Offsets of events sent just before count from the start of the
    // first block.
    void run(int frames) {
        std::vector<float> l(512), r(512);
        float* out[] = {l.data(), r.data()};
        while (frames > 0) {
            const int n = std::min(512, frames);
            tg_->Process(out, 2, n);
            last_.insert(last_.end(), l.begin(), l.begin() + n);
            frames -= n;
        }
    }
    // State -1 marks a free voice, so waiting voices are listed as well as sounding ones. The
    // result is in order of voice index, not of age.
    std::vector<int> voicesOf(int key) const {
        std::vector<int> out;
        for (int i = 0; i < FornelTG::kVoices; ++i)
            if (tg_->GetVoice(i).state >= 0 && tg_->GetVoice(i).key == key)
                out.push_back(i);
        return out;
    }
    std::filesystem::path folder_;
    std::unique_ptr<FornelTG> tg_;
    std::vector<float> last_;
};

// Correlates the signal with a cosine and a sine of one frequency at 44100 Hz; joining both with
// hypot makes the result independent of the phase.
double magnitudeAt(const std::vector<float>& x, size_t from, double frequency) {
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < x.size(); ++i) {
        const double a = 2.0 * std::numbers::pi * frequency * double(i) / 44100.0;
        re += x[i] * std::cos(a);
        im += x[i] * std::sin(a);
    }
    return std::hypot(re, im);
}

double peakFrequency(const std::vector<float>& x, size_t from, double low, double high) {
    double best = low, bestMagnitude = -1.0;
    for (double f = low; f <= high; f += 0.25) {
        const double m = magnitudeAt(x, from, f);
        if (m > bestMagnitude)
            bestMagnitude = m, best = f;
    }
    return best;
}

} // namespace

TEST_F(FornelEngine, PlaysA4AtConcertPitch) {
    tg_->MidiEvents(0x90, 69, 100, 0);
    run(44100);
    EXPECT_NEAR(peakFrequency(last_, 4410, 430.0, 450.0), 440.0, 0.5);
}

TEST_F(FornelEngine, PitchBendCoversTheRange) {
    struct Case {
        int lsb, msb;
        // Signed, and stored in the byte by wraparound. A range of -2 turns the bend round: the
        // wheel at its top lowers the pitch by 2 semitones.
        int8_t range;
        double semitones;
    } cases[] = {{127, 127, 2, 2.0}, {0, 64, 2, 0.0}, {0, 0, 2, -2.0}, {127, 127, -2, -2.0}, {127, 127, 12, 12.0}};
    for (const Case& c : cases) {
        setAll(47, uint8_t(c.range));
        setAll(48, uint8_t(-c.range));
        tg_->MidiEvents(0xE0, 0, 64, 0);
        tg_->MidiEvents(0x90, 69, 100, 0);
        run(1500);
        // Read with the wheel centred and again when bent; 12 times the log2 of the ratio gives
        // semitones whatever the root of the sample. Each case centres the wheel first, because
        // the bend of the case before stays in the channel.
        const int32_t plain = tg_->GetVoice(voicesOf(69)[0]).increment;
        tg_->MidiEvents(0xE0, c.lsb, c.msb, 0);
        run(1500);
        const int32_t bent = tg_->GetVoice(voicesOf(69)[0]).increment;
        EXPECT_NEAR(12.0 * std::log2(double(bent) / plain), c.semitones, 0.01)
            << c.lsb << " " << c.msb << " " << int(c.range);
        tg_->AllSoundOff(0);
        run(500);
    }
}

TEST_F(FornelEngine, VelocityOneSoundsAsZero) {
    setAll(118, 50);
    const struct {
        // Velocity 1 still starts a voice but is kept as 0, while 2 and 100 are kept as played.
        int played, kept;
    } cases[] = {{1, 0}, {2, 2}, {100, 100}};
    for (const auto& c : cases) {
        tg_->MidiEvents(0x90, 60, c.played, 0);
        run(100);
        ASSERT_FALSE(voicesOf(60).empty());
        EXPECT_EQ(tg_->GetVoice(voicesOf(60)[0]).velocity, c.kept) << c.played;
        tg_->AllSoundOff(0);
        run(200);
    }
}

TEST_F(FornelEngine, StartDelaysFollowTheTableAndTheTempo) {
    uint8_t block[FornelTG::kOscillatorSize] = {};
    // Delays run at 44 samples per millisecond: index 41 is 250 ms, so 250 * 44 = 11000, and the
    // flag doubles that to 22000. Index 97 gives kNever with or without the flag.
    const struct {
        int index;
        int32_t first, second;
    } table[] = {{0, 0, 0}, {1, 88, 176}, {25, 2200, 4400}, {26, 2640, 5280}, {40, 8800, 17600},
                 {41, 11000, 22000}, {56, 44000, 88000}, {57, 48400, 96800}, {96, 220000, 440000},
                 {97, FornelTG::kNever, FornelTG::kNever}};
    for (const auto& c : table) {
        block[8] = uint8_t(c.index);
        EXPECT_EQ(tg_->StartDelay(block, false), c.first) << c.index;
        EXPECT_EQ(tg_->StartDelay(block, true), c.second) << c.index;
    }
    const int k[] = {1, 3, 4, 6, 8, 12, 16, 24};
    tg_->tempo = 120.0;
    for (int note = 0; note < 8; ++note)
        for (int repeat : {1, 3}) {
            // Bit 7 switches to the tempo, and byte 8 no longer counts: it still holds 97 from the
            // loop above. Note 3 with repeat 3 makes 0xB2 and gives 3 * 44 * 2500 * 6 / 120 =
            // 16500 samples, or 33000 with the flag.
            block[12] = uint8_t(0x80 | note << 4 | (repeat - 1));
            EXPECT_EQ(tg_->StartDelay(block, false), std::lround(repeat * 44.0 * 2500.0 * k[note] / 120.0));
            EXPECT_EQ(tg_->StartDelay(block, true), std::lround(repeat * 44.0 * 5000.0 * k[note] / 120.0));
        }
}

TEST_F(FornelEngine, KeyOffLayersStartAtRelease) {
    program()[59] = 3;
    // Oscillator 0 gets index 97 too but sounds at once; only 1 and 2 wait for the release, and
    // they already hold a voice while waiting.
    setAll(8, 97);
    tg_->MidiEvents(0x90, 60, 100, 0);
    run(2000);
    std::vector<int> v = voicesOf(60);
    ASSERT_EQ(v.size(), 3u);
    int sounding = 0, waiting = 0;
    for (int i : v)
        (tg_->GetVoice(i).state == 1 ? sounding : waiting) += 1;
    EXPECT_EQ(sounding, 1);
    EXPECT_EQ(waiting, 2);
    EXPECT_EQ(tg_->GetVoice(v[0]).oscillator, 0);
    EXPECT_EQ(tg_->GetVoice(v[0]).state, 1);
    tg_->MidiEvents(0x80, 60, 0, 0);
    run(2000);
    // The key-off layers sound with their sustain until the next release of the key.
    std::vector<int> layers;
    for (int i : voicesOf(60))
        if (tg_->GetVoice(i).state == 1 && tg_->GetVoice(i).oscillator > 0 && !tg_->GetVoice(i).released)
            layers.push_back(i);
    EXPECT_EQ(layers.size(), 2u);
    // The second release of the key must reach the layers left from the first. Only the remembered
    // voices are checked, as the new note brings layers of its own.
    tg_->MidiEvents(0x90, 60, 100, 0);
    tg_->MidiEvents(0x80, 60, 0, 10);
    run(100);
    for (int i : layers)
        EXPECT_TRUE(tg_->GetVoice(i).released);
}

TEST_F(FornelEngine, MonoLegatoRetunesAndMonoWithoutFades) {
    for (bool legato : {true, false}) {
        program()[16] = uint8_t(0x20 | 0x04 | (legato ? 0x08 : 0));
        setAll(130, 60); // a decay that would show a restart
        setAll(131, 40);
        setAll(133, 40);
        tg_->MidiEvents(0x90, 60, 100, 0);
        run(20000);
        ASSERT_EQ(voicesOf(60).size(), 1u);
        const int first = voicesOf(60)[0];
        // By now the decay has brought the level below its peak. A restarted attack would lift it
        // above this value, while a voice that is only retuned can stay level or fall.
        const int32_t level = tg_->GetVoice(first).ampEnv.level;
        tg_->MidiEvents(0x90, 64, 100, 0);
        run(10);
        if (legato) {
            EXPECT_EQ(tg_->ActiveVoiceCount(), 1);
            EXPECT_EQ(tg_->GetVoice(first).key, 64);
            EXPECT_EQ(tg_->GetVoice(first).state, 1);
            EXPECT_LE(tg_->GetVoice(first).ampEnv.level, level); // no new attack
        } else {
            EXPECT_EQ(tg_->GetVoice(first).key, 60);
            // The old voice keeps key 60 and counts down a short fade, ten frames of which have
            // run since the event at frame 0. The new key has a voice of its own meanwhile.
            EXPECT_EQ(tg_->GetVoice(first).fade, FornelTG::kFastFade - 10);
            EXPECT_EQ(voicesOf(64).size(), 1u);
            run(200);
            EXPECT_EQ(tg_->GetVoice(first).state, -1);
        }
        tg_->AllSoundOff(0);
        run(500);
    }
}

// The pedal holds a mono voice past its key's release; letting the pedal go releases it, or
// moves it to a key still held down.
TEST_F(FornelEngine, MonoVoicesLeaveWithThePedal) {
    for (bool legato : {true, false}) {
        SCOPED_TRACE(legato);
        program()[16] = uint8_t(0x20 | 0x04 | (legato ? 0x08 : 0));
        tg_->MidiEvents(0xB0, 64, 127, 0);
        tg_->MidiEvents(0x90, 60, 100, 0);
        tg_->MidiEvents(0x90, 64, 100, 1);
        tg_->MidiEvents(0x80, 64, 0, 2);
        run(2000);
        ASSERT_EQ(voicesOf(64).size(), 1u);
        const int voice = voicesOf(64)[0];
        EXPECT_FALSE(tg_->GetVoice(voice).released);
        // Key 60 is still down: the voice goes back to it.
        tg_->MidiEvents(0xB0, 64, 0, 0);
        run(2000);
        // With legato the voice itself moves to 60 and none is left on 64. Otherwise the voice of
        // 64 may still ring out, but must be released.
        EXPECT_TRUE(voicesOf(64).empty() || tg_->GetVoice(voicesOf(64)[0]).released);
        ASSERT_FALSE(voicesOf(60).empty());
        EXPECT_FALSE(tg_->GetVoice(voicesOf(60).back()).released);
        // Held by the pedal again and then let go with no key down: released.
        tg_->MidiEvents(0xB0, 64, 127, 0);
        tg_->MidiEvents(0x80, 60, 0, 1);
        run(2000);
        EXPECT_FALSE(tg_->GetVoice(voicesOf(60).back()).released);
        tg_->MidiEvents(0xB0, 64, 0, 0);
        run(10);
        for (int v : voicesOf(60))
            EXPECT_TRUE(tg_->GetVoice(v).released);
        tg_->AllSoundOff(0);
        run(500);
    }
}

TEST_F(FornelEngine, TheSixtyFifthVoiceStealsTheOldestReleasedElseTheOldest) {
    for (bool releaseOne : {true, false}) {
        // Key n starts at frame n, so all ages differ and the key tells the rank: 0 is the oldest
        // voice and 2 the third.
        for (int n = 0; n < 64; ++n)
            tg_->MidiEvents(0x90, n, 100, n);
        run(200);
        ASSERT_EQ(tg_->ActiveVoiceCount(), 64);
        const int oldest = voicesOf(0)[0];
        const int third = voicesOf(2)[0];
        if (releaseOne)
            tg_->MidiEvents(0x80, 2, 0, 0);
        run(10);
        tg_->MidiEvents(0x90, 100, 100, 0);
        run(10);
        // A released voice goes first although keys 0 and 1 are older; with none released, key 0
        // gives way. The other candidate must keep its key.
        EXPECT_EQ(tg_->GetVoice(releaseOne ? third : oldest).key, 100);
        EXPECT_EQ(tg_->GetVoice(releaseOne ? oldest : third).key, releaseOne ? 0 : 2);
        tg_->AllSoundOff(0);
        run(2000);
    }
}

TEST(FornelModulation, ChannelTermsAndPan) {
    EXPECT_NEAR(FornelTG::VolumeTerm(100, 127) / 65536.0, 0.62, 0.005);
    EXPECT_EQ(FornelTG::VolumeTerm(0, 127), 0);
    // Positions span 0 to 32766. Controller 63, not 64, gives the middle 16383, and 64 lies 256
    // above it. Pan 128 ends at the same place as 127.
    const struct {
        int pan, controller;
        int32_t position;
    } pans[] = {{64, 64, 16639}, {64, 63, 16383}, {1, 63, 0}, {127, 63, 32766}, {128, 63, 32766},
                {64, 0, 0}, {64, 32, 8191}, {64, 127, 32766}};
    for (const auto& p : pans)
        EXPECT_EQ(FornelTG::PanPosition(p.pan, p.controller), p.position) << p.pan << " " << p.controller;
    EXPECT_EQ(FornelTG::PitchIncrement(0), 8192);
    // Pitch counts 256 to the semitone, so 12 * 256 = 3072 is an octave and doubles the increment.
    EXPECT_EQ(FornelTG::PitchIncrement(12 * 256), 16384);
    EXPECT_EQ(FornelTG::PitchIncrement(-12 * 256), 4096);
}

TEST(FornelModulation, ShortLoopsHoldTheIncrementAtHighNotes) {
    // The held increment is the one that belongs to the limiting pitch: a loop of 10 stops at 36
    // semitones, where 36 * 256 = 9216 and 8192 * 8 = 65536. 9216 itself is not yet past the limit
    // and returns the 1234 passed in. Each longer class of loop here gets one octave more; without
    // a loop even length 10 reaches the top value 2097151.
    const struct {
        bool loop;
        int32_t length, c, held;
    } cases[] = {{true, 10, 9217, 65536},  {true, 15, 20000, 65536},  {true, 16, 12289, 131072},
                 {true, 40, 15361, 262144}, {true, 100, 18433, 524288}, {true, 200, 21505, 1048576},
                 {true, 300, 24577, 2097151}, {false, 10, 24577, 2097151}, {true, 10, 9216, 1234}};
    for (const auto& c : cases)
        EXPECT_EQ(FornelTG::HeldIncrement(c.loop, c.length, c.c, 1234), c.held) << c.length << " " << c.c;
}

TEST(FornelModulation, LimitChannelIsTheSoftLimiter) {
    // Up to 0.5 the signal passes unchanged. Above that the cases fit 0.75 - (1 - x)^2, so 0.75
    // gives 0.75 - 0.0625 = 0.6875. From 1.0 on the output stays at 0.75, and negative input
    // mirrors this.
    const struct {
        float in, out;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.75f, 0.6875f}, {1.0f, 0.75f}, {3.0f, 0.75f}, {-1.0f, -0.75f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FornelTG::limitChannel(c.in), c.out) << c.in;
}

// With no voice sounding the frames up to the next event are skipped as silence: a note
// in the middle of a block sounds from its frame exactly as when its block starts there.
TEST_F(FornelEngine, ANoteInsideASilentBlockSoundsAsInABlockOfItsOwn) {
    for (const int at : {1, 300, 511}) {
        FornelTG whole, split;
        for (FornelTG* tg : {&whole, &split})
            tg->EditProgram(0)[59] = 1;
        std::vector<float> l(1024), r(1024), sl(1024), sr(1024);
        whole.MidiEvents(0x90, 69, 100, at);
        float* out[] = {l.data(), r.data()};
        whole.Process(out, 2, 512);
        float* head[] = {sl.data(), sr.data()};
        split.Process(head, 2, at);
        split.MidiEvents(0x90, 69, 100, 0);
        float* tail[] = {sl.data() + at, sr.data() + at};
        split.Process(tail, 2, 512 - at);
        float* next[] = {l.data() + 512, r.data() + 512};
        float* splitNext[] = {sl.data() + 512, sr.data() + 512};
        whole.Process(next, 2, 512);
        split.Process(splitNext, 2, 512);
        EXPECT_EQ(l, sl) << at;
        EXPECT_EQ(r, sr) << at;
        EXPECT_TRUE(std::all_of(l.begin(), l.begin() + at, [](float v) { return v == 0.0f; })) << at;
        // Looks at the second block, because a note at 511 has just one frame of the first block
        // left to sound in.
        EXPECT_TRUE(std::any_of(l.begin() + 512, l.end(), [](float v) { return v != 0.0f; })) << at;
    }
}

// The open filter's short way gives what the four stages give at cutoff term 0 and no
// resonance, inputs past 16 bits and states left from a closed setting included.
TEST(FornelModulation, TheOpenLadderIsTheFourStagesAtCutoffZero) {
    auto sat = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, -32767, 32767)); };
    uint32_t seed = 3;
    for (int i = 0; i < 20000; ++i) {
        // Gives numbers from -range to range: the shift leaves 24 bits, so the remainder is not
        // negative before range is taken off. The fixed seed repeats the same inputs on every run.
        auto next = [&seed](int32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return int32_t(seed >> 8) % (2 * range + 1) - range;
        };
        const int32_t x = next(i % 2 ? 40000 : 16000);
        int32_t s[4] = {next(32767), next(32767), next(32767), next(32767)};
        int32_t expected[4] = {s[0], s[1], s[2], s[3]};
        const int32_t in = sat(x);
        // The factor 0 is the cutoff term: each stage drops its old state and takes its input.
        // With doubling before the second and third stage and clipping at 32767, x = 10000 gives
        // the states 10000, 20000, 32767 and 32767.
        expected[0] = sat(in + ((int64_t(expected[0]) - in) * 0 >> 15));
        const int32_t a = sat(2 * int64_t(expected[0]));
        expected[1] = sat(a + ((int64_t(expected[1]) - a) * 0 >> 15));
        const int32_t b = sat(2 * int64_t(expected[1]));
        expected[2] = sat(b + ((int64_t(expected[2]) - b) * 0 >> 15));
        expected[3] = sat(expected[2] + ((int64_t(expected[3]) - expected[2]) * 0 >> 15));
        FornelTG::Ladder(x, 0, 0, s[0], s[1], s[2], s[3]);
        for (int n = 0; n < 4; ++n)
            ASSERT_EQ(s[n], expected[n]) << i << " " << n << " " << x;
    }
}

// Voices that only sound render one after another over the samples up to the next event; a
// random LFO at zero depth (which nothing hears) keeps a generator sample by sample. Both
// give the same output and the same voices in the same places (the free list's order
// decides where the next note goes), through held, decaying, one-shot and stolen voices.
TEST_F(FornelEngine, VoicesRenderedOneByOneMatchSampleBySample) {
    const auto plans = velmar::sorvik::tools::fornel::planMultiSounds();
    fornel_test::writeFile(folder_, 57, velmar::sorvik::tools::fornel::synthesize(plans[57]));
    FornelTG sampled;
    for (FornelTG* tg : {tg_.get(), &sampled}) {
        for (int channel = 0; channel < 2; ++channel) {
            uint8_t* p = tg->EditProgram(channel);
            // Two voices per note: 33 notes held at once already need more than the 64 voices and
            // force stealing.
            p[59] = 2;
            for (int n = 0; n < 2; ++n) {
                uint8_t* o = p + FornelTG::OscOffset(n);
                o[8] = 3;                         // the second oscillator starts late
                o[127 + 3] = 40, o[127 + 4] = 60; // decay to a break level,
                o[127 + 5] = 50, o[127 + 6] = uint8_t(channel == 0 ? 50 : 0); // on to a sustain or to silence
                o[127 + 7] = 30;
                // The sole difference in setup between the two generators. It selects the way of
                // rendering and must not change the sound.
                if (tg == &sampled)
                    o[13] = 15;
                if (channel == 1)
                    o[0] = 0, o[1] = 57;
            }
            for (int n = 0; n < 2; ++n)
                tg->SetMultiSound(channel, n, 0, channel == 0 ? 0 : 57);
        }
    }
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    std::vector<float> l[2], r[2];
    for (auto* v : {&l[0], &l[1], &r[0], &r[1]})
        v->resize(512);
    for (int block = 0; block < 300; ++block) {
        // Bursts of chords past the 64 voices, then quiet stretches where voices only sound.
        const int events = block % 40 < 8 ? int(next(12)) : block % 7 == 0 ? 2 : 0;
        for (int e = 0; e < events; ++e) {
            // Drawn once and sent to both generators, so their events are identical. The times are
            // not sorted: a later call may carry an earlier frame.
            const int channel = int(next(2)), key = 36 + int(next(48)), time = int(next(512));
            const int status = (next(3) == 0 ? 0x80 : 0x90) | channel;
            for (FornelTG* tg : {tg_.get(), &sampled})
                tg->MidiEvents(status, key, 100, time);
        }
        float* a[] = {l[0].data(), r[0].data()};
        float* b[] = {l[1].data(), r[1].data()};
        tg_->Process(a, 2, 512);
        sampled.Process(b, 2, 512);
        ASSERT_EQ(l[0], l[1]) << "block " << block;
        ASSERT_EQ(r[0], r[1]) << "block " << block;
        for (int i = 0; i < FornelTG::kVoices; ++i) {
            const FornelTG::Voice &x = tg_->GetVoice(i), &y = sampled.GetVoice(i);
            ASSERT_EQ(std::tie(x.state, x.channel, x.key, x.oscillator, x.position),
                      std::tie(y.state, y.channel, y.key, y.oscillator, y.position))
                << "voice " << i << ", block " << block;
        }
    }
}
