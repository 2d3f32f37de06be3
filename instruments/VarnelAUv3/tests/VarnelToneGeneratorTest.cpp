/*
 * Plays the whole tone generator through its outer controls: parameters and MIDI events go in,
 * ProcessReplacing makes the dry sound, and PostProcessReplacing applies the output stage. Each
 * test starts from the same plain program and edits it. Parameter changes and queued notes are
 * given a render, sometimes of one frame, before voice counts, groups or sound are read. Sound is
 * judged by its level at chosen frequencies, by its RMS or spectrum, or sample for sample against
 * another instance.
 */
#include "VarnelAUv3/VASmoothPitchTG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

using namespace velmar::quenrel;

namespace {

constexpr double kTgPi = 3.14159265358979323846;
constexpr int kTgRate = 44100;

// Turns one of `steps` integer choices into a parameter value from 0 to 1. tgIntValue(1, 5) is
// 0.25, and tgIntValue(8, 128, 1), where counting starts at 1, is 7 / 127. `steps` must be above
// 1.
float tgIntValue(int value, int steps, int from = 0) { return float(value - from) / float(steps - 1); }

class VarnelTone : public testing::Test {
protected:
    // Loops also call this by hand to return to the plain program with no voice left over from the
    // last pass.
    void SetUp() override { setPlainProgram(tg); }

    // A plain program: VCO 1 sawtooth alone, filter open, full sustain.
    static void setPlainProgram(VASmoothPitchTG& g) {
        // The blanket loops come first, since they touch every entry and would undo the settings
        // below.
        for (int i = 0; i < VASmoothPitchTG::kProgParams; ++i)
            g.SetProgParameter(i, 0.0f, true);
        for (int i = 0; i < VASmoothPitchTG::kGlobalParams; ++i)
            g.SetGlobalParameter(i, 0.0f, true);
        g.SetProgParameter(1, tgIntValue(1, 5));
        for (int level : {7, 11, 15})
            g.SetProgParameter(level, 0.0f);
        g.SetProgParameter(17, 0.0f); // no detune
        g.SetProgParameter(24, 1.0f);
        g.SetProgParameter(94, 0.5f);
        g.SetProgParameter(96, 0.5f);
        g.Resume();
    }

    std::vector<float> render(int frames, std::vector<float>* right = nullptr) {
        return renderWith(tg, frames, right, 512);
    }

    // Renders in calls of `block` frames (the last one shorter).
    static std::vector<float> renderWith(VASmoothPitchTG& g, int frames, std::vector<float>* right,
                                         int block) {
        std::vector<float> left(static_cast<size_t>(frames));
        std::vector<float> r(static_cast<size_t>(frames));
        // The dry buffers hold 512 frames, so `block` must lie between 1 and 512: more would
        // overrun them, and 0 would never advance the loop.
        std::vector<float> dryL(512), dryR(512);
        for (int done = 0; done < frames;) {
            const int n = std::min(block, frames - done);
            float* dry[2] = {dryL.data(), dryR.data()};
            float* out[2] = {left.data() + done, r.data() + done};
            // Both stages must see the same frames in the same order, because the output stage
            // keeps its level ramp and filter state from call to call.
            g.ProcessReplacing(nullptr, dry, n);
            g.PostProcessReplacing(dry, out, n);
            done += n;
        }
        if (right)
            *right = r;
        return left;
    }

    static double level(const std::vector<float>& x, double hz, size_t from = 0)
    {
        std::complex<double> sum = 0.0;
        for (size_t i = from; i < x.size(); ++i)
            sum += double(x[i]) * std::polar(1.0, -2.0 * kTgPi * hz * double(i) / kTgRate);
        // `from` must be smaller than the length: equal gives 0 / 0, and a larger value wraps the
        // unsigned difference.
        return std::abs(sum) / double(x.size() - from);
    }

    static double rms(const std::vector<float>& x, size_t from = 0)
    {
        double sum = 0.0;
        for (size_t i = from; i < x.size(); ++i)
            sum += double(x[i]) * x[i];
        return std::sqrt(sum / double(x.size() - from));
    }

    // Queues a note-on for the first frame of the next render; nothing sounds until then.
    void play(int note, int velocity = 100) { tg.MidiEvents(0x90, uint8_t(note), uint8_t(velocity), 0); }

    VASmoothPitchTG tg;
};

TEST_F(VarnelTone, ANoteSoundsAtItsPitchWithEveryFilterType)
{
    for (int type = 0; type < 6; ++type) {
        SetUp();
        tg.SetProgParameter(101, tgIntValue(type, 6));
        // Types 2 and 3 get lower cutoffs than the rest; the check below needs the 440 Hz
        // fundamental to come through every type.
        tg.SetProgParameter(24, type == 2 ? 0.3f : (type == 3 ? 0.45f : 0.8f));
        play(69);
        const std::vector<float> out = render(kTgRate / 2);
        // 0.75 is the ceiling of the output stage's soft clip.
        for (float s : out)
            ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 0.75f) << type;
        EXPECT_GT(rms(out, 4410), 0.003) << type;
        // The first 0.1 s is skipped as attack. 452 Hz is about half a semitone sharp, so a
        // mistuned or noisy voice would not stand out fourfold at 440 Hz.
        EXPECT_GT(level(out, 440.0, 4410), 4.0 * level(out, 452.0, 4410)) << type;
    }
}

TEST_F(VarnelTone, EveryOscillatorModeIsHeard)
{
    for (int type = 0; type < 4; ++type)
        for (int single = 0; single < 2; ++single) {
            SetUp();
            tg.SetProgParameter(5, tgIntValue(1, 5));
            tg.SetProgParameter(7, 0.8f);
            // 0.5 is the centre and the full travel is 48 semitones, so adding 19 / 48 raises the
            // pitch by 12 + 7 semitones.
            tg.SetProgParameter(6, 19.0f / 48.0f + 0.5f); // VCO 2 a fifth and an octave up
            tg.SetProgParameter(36, 1.0f);
            tg.SetProgParameter(37, tgIntValue(type, 4));
            tg.SetProgParameter(38, float(single));
            tg.SetProgParameter(39, 0.6f);
            play(57);
            const std::vector<float> out = render(kTgRate / 4);
            EXPECT_GT(rms(out, 2205), 0.01) << type << single;
        }
}

TEST_F(VarnelTone, ReleaseEndsTheVoiceAndFreesIt)
{
    tg.SetProgParameter(35, 0.1f);
    play(60);
    // The note has to be rendered before it counts as an active voice.
    render(2205);
    EXPECT_EQ(tg.ActiveVoiceCount(), 1);
    tg.MidiEvents(0x80, 60, 0, 0);
    // One second lets the short release run out; the voice is freed during rendering, not by the
    // note-off itself.
    render(kTgRate);
    EXPECT_EQ(tg.ActiveVoiceCount(), 0);
    EXPECT_EQ(tg.Groups()[0]->activeLanes, 0u);
    // A tiny remainder is allowed because the high-pass in the output stage is still decaying.
    EXPECT_LT(rms(render(4410)), 1e-6);
}

TEST_F(VarnelTone, UnisonStackOffsetsAndTriggerWordsAndSpread)
{
    // The 16 choices are 0/15 to 15/15, so 2/15 is the third.
    tg.SetProgParameter(89, 2.0f / 15.0f); // 3 voices
    tg.SetProgParameter(91, 1.0f);
    play(60);
    render(64);
    const VOICE_PARAM& g = *tg.Groups()[0];
    // One key fills three lanes of the same group, one bit for each stacked voice.
    EXPECT_EQ(g.activeLanes, 0b111u);
    EXPECT_FLOAT_EQ(g.unisonOffset[0], 0.5f);
    EXPECT_FLOAT_EQ(g.unisonOffset[1], 0.0f);
    EXPECT_FLOAT_EQ(g.unisonOffset[2], -0.5f);
    EXPECT_EQ(g.triggerWord[0], 1);
    EXPECT_EQ(g.triggerWord[1], 0);
    EXPECT_EQ(g.triggerWord[2], 2);
    // The gains move gradually, so `current` needs time to get near its target before the sides
    // are compared.
    render(4410);
    // Unison Spread puts the outer voices on opposite sides.
    EXPECT_GT(g.rightGain.current[0], 4.0f * g.leftGain.current[0]);
    EXPECT_GT(g.leftGain.current[2], 4.0f * g.rightGain.current[2]);
}

TEST_F(VarnelTone, VoiceCountsFollowTotalUnisonAndMode)
{
    tg.SetProgParameter(88, tgIntValue(128, 128, 1));
    tg.SetProgParameter(89, 1.0f); // 16
    render(1);
    // 128 voices / 16 per key = 8 keys, and 128 / 4 lanes = 32 groups.
    EXPECT_EQ(tg.Keys(), 8);
    EXPECT_EQ(tg.PoolSize(), 128);
    EXPECT_EQ(tg.ActiveGroups(), 32);
    tg.SetProgParameter(88, tgIntValue(8, 128, 1));
    render(1);
    // 8 voices cannot hold a stack of 16, yet one key stays playable instead of 8 / 16 rounding
    // down to none.
    EXPECT_EQ(tg.Keys(), 1);
    EXPECT_EQ(tg.PoolSize(), 8);
}

TEST_F(VarnelTone, ChordMemoryPlaysTheStoredIntervalsFromThePlayedKey)
{
    // Indexed by note number; the value is the velocity, and 0 means the note is not in the chord.
    char chord[128] = {};
    chord[60] = 100;
    chord[64] = 90;
    chord[67] = 80;
    tg.SetProgParameter(58, tgIntValue(0, 4));
    // Lets the key assign change take effect before the chord is stored.
    render(1);
    ASSERT_TRUE(tg.SetChordMemory(chord));
    play(62, 110);
    render(64);
    std::vector<int> notes;
    std::vector<int> velocities;
    // Only lanes whose mask bit is set are playing, so the others are not read.
    for (int g = 0; g < tg.ActiveGroups(); ++g)
        for (int l = 0; l < kLanes; ++l)
            if (tg.Groups()[g]->activeLanes & (1u << l)) {
                notes.push_back(tg.Groups()[g]->note[l]);
                velocities.push_back(tg.Groups()[g]->velocity[l]);
            }
    // The lowest stored note, 60, moves to the played 62, and the intervals 4 and 7 follow it.
    EXPECT_EQ(notes, (std::vector<int>{62, 66, 69}));
    // Velocities shift by a difference, not a ratio: 110 - 100 adds 10 to each, where scaling by
    // 1.1 would give 99 and 88 for the upper two.
    EXPECT_EQ(velocities, (std::vector<int>{110, 100, 90}));
    char back[128];
    ASSERT_TRUE(tg.GetChordMemory(back));
    // Reading back returns the velocity as stored, untouched by the key just played.
    EXPECT_EQ(back[64], 90);
    EXPECT_FALSE(tg.SetChordMemory(nullptr));
}

TEST_F(VarnelTone, ArpeggiatorUpDownTurnsOnTheOuterKeys)
{
    tg.SetProgParameter(62, 1.0f);
    // The arpeggiator must be running before the keys go down, so that they are held for it.
    render(1);
    for (int note : {60, 64, 67})
        tg.NoteOn(note, 100);
    std::vector<int> played;
    // Each direct call is one step, which keeps tempo out of the test. The pattern repeats after
    // six steps, so ten steps show both turns and the start of the second round.
    for (int i = 0; i < 10; ++i) {
        tg.Arpeggiator();
        played.push_back(tg.LastNote());
    }
    EXPECT_EQ(played, (std::vector<int>{60, 64, 67, 67, 64, 60, 60, 64, 67, 67}));
    // Switching the arpeggiator off silences everything.
    tg.SetProgParameter(62, 0.0f);
    render(1);
    EXPECT_EQ(tg.ActiveVoiceCount(), 0);
}

TEST_F(VarnelTone, MuteFadesOverTheRampAndUnmuteJumpsBack) {
    play(69);
    render(4410);
    tg.SetOutputMute(true);
    // The render must be longer than kRampFrames, or the loop below would check nothing.
    const std::vector<float> fading = render(512);
    EXPECT_GT(std::fabs(fading[0]), 0.0f);
    for (size_t i = velmar::sorvik::plugin::synth::SynthOutputStage::kRampFrames; i < fading.size(); ++i)
        ASSERT_EQ(fading[i], 0.0f) << i;
    tg.SetOutputMute(false);
    // No new note is played: the voice ran on behind the mute, which acts on the output alone.
    EXPECT_GT(rms(render(512)), 0.01);
}

// A resume cuts the voices mid-note: the output stage forgets the old signal with them, so
// the silence after it is exact (no step left in the high-pass to decay as a click) and the
// next note renders as it does on a fresh instance.
TEST_F(VarnelTone, ResumeMidNoteRestartsTheOutputStageFromRest) {
    play(45);
    play(69);
    const std::vector<float> before = render(3000);
    // The cut must fall where the signal is clearly away from zero, or there would be no step for
    // the output stage to forget.
    ASSERT_GT(std::fabs(before.back()), 1.0e-3f);
    tg.Resume();
    std::vector<float> right;
    const std::vector<float> after = render(2048, &right);
    for (size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i], 0.0f) << i;
        ASSERT_EQ(right[i], 0.0f) << i;
    }
    play(69);
    const std::vector<float> note = render(4096);
    VASmoothPitchTG fresh;
    setPlainProgram(fresh);
    fresh.MidiEvents(0x90, 69, 100, 0);
    // Same program, event position and block size as above, so exact equality is a fair demand.
    const std::vector<float> expected = renderWith(fresh, 4096, nullptr, 512);
    for (size_t i = 0; i < note.size(); ++i)
        ASSERT_EQ(note[i], expected[i]) << i;
}

// The level ramp is counted in frames and carried across calls, so a level change and a
// mute render the same whatever the host's block size.
TEST_F(VarnelTone, LevelChangesAndMutesRenderTheSameInEveryBlockSize) {
    // Runs one fixed sequence of notes, level changes and mutes on a new instance, so that only
    // the block size differs between takes.
    const auto take = [](int block) {
        const auto g = std::make_unique<VASmoothPitchTG>();
        setPlainProgram(*g);
        g->MidiEvents(0x90, 57, 100, 0);
        g->MidiEvents(0x90, 64, 100, 0);
        std::vector<float> out = renderWith(*g, 1000, nullptr, block);
        const auto more = [&](int frames) {
            const std::vector<float> part = renderWith(*g, frames, nullptr, block);
            out.insert(out.end(), part.begin(), part.end());
        };
        g->SetProgParameter(96, 0.9f);
        more(37);
        g->SetProgParameter(96, 0.2f); // mid-ramp
        more(700);
        g->SetOutputMute(true);
        more(301);
        g->SetOutputMute(false);
        more(500);
        return out;
    };
    const std::vector<float> reference = take(512);
    // The ramp reaches the new level: far quieter at 0.2 than at 0.5.
    const double before = rms(std::vector<float>(reference.begin() + 500, reference.begin() + 1000));
    // The second level change falls at frame 1000 + 37 = 1037 and the mute at 1737. This window
    // starts 200 frames after the change, leaving time for the ramp, and ends just before the
    // mute.
    const double after = rms(std::vector<float>(reference.begin() + 1237, reference.begin() + 1737));
    EXPECT_GT(after, 0.0);
    EXPECT_LT(after, 0.5 * before);
    // 37 frames in blocks of 3 make twelve full calls and one of a single frame, so uneven last
    // blocks are covered too.
    for (int block : {1, 3, 64}) {
        const std::vector<float> out = take(block);
        ASSERT_EQ(out.size(), reference.size());
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], reference[i]) << "block " << block << ", frame " << i;
    }
}

TEST_F(VarnelTone, UserScalesAndQueueLimits)
{
    EXPECT_TRUE(tg.SetUserScale(0, 0, 99));
    // Values up to 99 in size are in range, and 12 is already past the end for either of the first
    // two arguments.
    EXPECT_FALSE(tg.SetUserScale(0, 0, 100));
    EXPECT_FALSE(tg.SetUserScale(0, 0, -100));
    EXPECT_FALSE(tg.SetUserScale(12, 0, 0));
    EXPECT_FALSE(tg.SetUserScale(0, 12, 0));
    // A full queue applies what it holds before taking the next event.
    for (int i = 0; i < 1030; ++i)
        tg.MidiEvents(0x90, uint8_t(i % 2 == 0 ? 60 : 60), uint8_t(i % 2 == 0 ? 100 : 0), 100000);
    // The events are timed far beyond these 16 frames. On and off (velocity 0) alternate on one
    // key, so however many a full queue has applied early, at most one voice is left.
    render(16);
    EXPECT_LE(tg.ActiveVoiceCount(), 1);
}

} // namespace

namespace {

// Power spectrum of a Hann-windowed block (radix-2, length a power of two).
std::vector<double> powerSpectrum(const std::vector<float>& x)
{
    const size_t n = x.size();
    // The length must be a power of two: with 6 samples, for instance, the stage of length 4 would
    // index past the end.
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i)
        a[i] = double(x[i]) * (0.5 - 0.5 * std::cos(2.0 * kTgPi * double(i) / double(n)));
    // Puts the input into bit-reversed order, with j counting from the top bit down: for n = 8, i
    // = 1, 2, 3, 4 gives j = 4, 2, 6, 1.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Each pair is swapped once; without the test the later visit would swap it back.
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * kTgPi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    // The input is real, so the upper half only mirrors the lower. Values are not normalised and
    // serve for ratios.
    std::vector<double> power(n / 2);
    for (size_t i = 0; i < n / 2; ++i)
        power[i] = std::norm(a[i]);
    return power;
}

// Share of the energy that lies away from the harmonics of f0.
double inharmonicShare(const std::vector<float>& x, double f0)
{
    const std::vector<double> power = powerSpectrum(x);
    const double binHz = double(kTgRate) / double(x.size());
    double harmonic = 0.0;
    double other = 0.0;
    // Bin 0 is skipped so that a constant offset does not count.
    for (size_t i = 1; i < power.size(); ++i) {
        const double hz = double(i) * binHz;
        // For f0 = 2093 Hz and 16384 samples, a bin is 2.69 Hz and the margin about 10.8 Hz.
        // Harmonic 11, at 23023 Hz, folds back to 21077 Hz, 147 Hz from harmonic 10, and so counts
        // as inharmonic.
        const double nearest = std::round(hz / f0) * f0;
        (std::fabs(hz - nearest) <= 4.0 * binHz ? harmonic : other) += power[i];
    }
    // Silence gives 0 / 0, a NaN, which fails the comparison in the test.
    return other / (harmonic + other);
}

} // namespace

// High notes stay band-limited: far less aliased energy than a naive sawtooth.
TEST_F(VarnelTone, HighNotesAliasFarLessThanANaiveSawtooth)
{
    tg.SetProgParameter(24, 1.0f);
    play(96);
    // Discarded, so that the attack does not spread the spectrum.
    render(4410);
    const std::vector<float> rendered = render(16384);
    const double f0 = 440.0 * std::pow(2.0, (96 - 69) / 12.0);
    std::vector<float> naive(16384);
    double phase = 0.0;
    for (float& s : naive) {
        s = float(2.0 * phase - 1.0);
        phase += f0 / kTgRate;
        // Keeps the phase in [0, 1). The jump falls between samples with no smoothing, so
        // harmonics above half the sample rate fold back.
        phase -= std::floor(phase);
    }
    const double ours = inharmonicShare(rendered, f0);
    const double reference = inharmonicShare(naive, f0);
    EXPECT_LT(ours, reference / 10.0) << ours << " vs " << reference;
}

// A patch moved to another destination mid-note stops acting on the first: velocity into
// pitch lifts the note an octave while it is patched there and no longer once the patch
// points at nothing (the control update clears only the destinations patches write).
TEST_F(VarnelTone, APatchMovedMidNoteLeavesItsOldDestination) {
    tg.SetProgParameter(64, tgIntValue(1, 160)); // velocity (+)
    tg.SetProgParameter(72, tgIntValue(1, 36));  // pitch
    // The amount that yields 12 semitones: velocity 100 / 127 is 0.7874 and full depth is 48
    // semitones, so the value is about 0.659, and 2 * 0.15875 * 0.7874 * 48 = 12.
    tg.SetProgParameter(80, 0.5f + 0.5f * (1.0f / 48.0f) * (12.0f / 0.7874f) * 1.0f);
    play(69);
    // The first quarter second is dropped, here and after the patch is cleared, so only the
    // settled pitch is measured.
    render(kTgRate / 4);
    const std::vector<float> patched = render(kTgRate / 4);
    EXPECT_GT(level(patched, 880.0), 4.0 * level(patched, 440.0));
    tg.SetProgParameter(72, 0.0f); // no destination
    render(kTgRate / 4);
    const std::vector<float> unpatched = render(kTgRate / 4);
    EXPECT_GT(level(unpatched, 440.0), 1.5 * level(unpatched, 880.0)); // a saw's second harmonic is half
}
