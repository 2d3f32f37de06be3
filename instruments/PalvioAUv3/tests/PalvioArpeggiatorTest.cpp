/*
 * Drives a whole tone generator with key calls and rendered audio, and checks which notes its
 * arpeggiator sounds at which sample. A small rig owns the generator along with a running sample
 * count and the sample at which the current phrase began. Tests press keys, render to the middle
 * of a numbered step and read back the current note or the sounding voices. Parameter and damper
 * changes need some rendered frames before their effect is read, while a key release shows its
 * effect without one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "PalvioKeyAssign.h"
#include "PalvioAUv3/PalvioTG.h"

using namespace velmar::sorvik::plugin::palvio;

namespace {

using namespace palvio_test;
// The rig divides these values by 3, giving 0, 1/3, 2/3 and 1, so their order must match the
// generator's own list of modes.
enum ArpMode { kUpDown = 0, kDown = 1, kUp = 2, kRandom = 3 };
constexpr float kOneOctave = 0.0f, kTwoOctaves = 0.5f, kFull = 1.0f;

// MG 2 synced to 1/32 at 120 BPM: 44100 x 2.5 x 3 / 120 samples per arpeggiator step.
constexpr double kStep = 44100.0 * 2.5 * 3.0 / 120.0;
// The quarter sample matters: steps cannot all last the same whole number of samples, which the
// clock period test relies on. The product is exact in double, so == holds.
static_assert(kStep == 2756.25);

// A tone generator whose arpeggiator runs on the tempo-synced MG 2 clock, restarted by
// the first key of a phrase.
struct ArpRig {
    PalvioTG tg;
    long rendered = 0;
    long phraseStart = 0;

    // Settings are normalised to 0..1: unison 3 becomes 2/15 and keyAssign 3 becomes 1, so unison
    // runs from 1 to 16 and keyAssign from 0 to 3. The closing render leaves the first phrase
    // starting at sample 64, not 0.
    ArpRig(int mode, float range, int keyAssign = kPoly, int unison = 1) {
        tg.SetProgParameter(61, float(mode) / 3.0f, false);
        tg.SetProgParameter(60, range, false);
        tg.SetProgParameter(52, 1.0f, false); // MG 2 Tempo Sync
        tg.SetProgParameter(51, 1.0f, false); // MG 2 Key Sync
        tg.SetProgParameter(53, 1.0f, false); // MG 2 Base Note 1/32
        tg.SetProgParameter(54, 1.0f, false); // MG 2 Times 01
        tg.SetProgParameter(89, float(unison - 1) / 15.0f, false);
        tg.SetProgParameter(58, float(keyAssign) / 3.0f, false);
        tg.SetProgParameter(62, 1.0f, false); // Arp Switch
        tg.SetTempo(120.0f);
        render(64);
    }

    void render(long frames) { renderTo(rendered + frames); }
    // Advances in blocks of at most 512 frames, the size of the local buffers. A target at or
    // before the current position renders nothing, so positions must be asked for in rising order.
    void renderTo(long sample) {
        std::vector<float> left(512), right(512);
        float* out[2] = {left.data(), right.data()};
        while (rendered < sample) {
            const int n = int(std::min<long>(512, sample - rendered));
            tg.ProcessReplacing(nullptr, out, n);
            rendered += n;
        }
    }
    // phraseStart moves only when no key is down, and is set before the new keys are added; keys
    // joining a held phrase keep its step numbering. No frame is rendered here, so successive
    // calls land on the same sample.
    void press(std::initializer_list<int> keys, int velocity = 100) {
        if (tg.Keys().count() == 0)
            phraseStart = rendered;
        for (int key : keys)
            tg.NoteOn(key, velocity);
    }
    void release(std::initializer_list<int> keys) {
        for (int key : keys)
            tg.NoteOff(key);
    }
    void damper(bool down) {
        tg.MidiEvents(0xB0, 64, down ? 127 : 0, 0);
        render(1);
    }
    // Renders to the middle of step k of the phrase.
    void toStep(int k) { renderTo(phraseStart + long(k * kStep + kStep / 2)); }
    // Reads the current note at the middle of each step. With a phrase start of 64, step 0 is read
    // at 64 + 1378 = 1442 and step 1 at 64 + 4134 = 4198, far enough from the step edges that
    // rounding cannot change the note.
    std::vector<int> sequence(int from, int count) {
        std::vector<int> notes;
        for (int k = from; k < from + count; ++k) {
            toStep(k);
            notes.push_back(tg.CurrentNote());
        }
        return notes;
    }
    // Sorted so that the order of the voice list does not matter. Duplicates stay: a unison stack
    // of three shows its note three times.
    std::vector<int> playingNotes() const {
        std::vector<int> notes;
        for (auto* n = tg.PlayingVoices().head(); n != nullptr; n = n->next)
            notes.push_back(n->data.note);
        std::sort(notes.begin(), notes.end());
        return notes;
    }
};

} // namespace

TEST(PalvioArpeggiator, PlaysEachModeAndRangeOnTheModulationClock) {
    struct Case {
        const char* what;
        int mode;
        float range;
        std::vector<int> keys;
        std::vector<int> expected;
    };
    // The full range adds five octaves: 67 + 60 = 127 is the top, and 3 keys x 6 passes give 18
    // notes before 60 returns. Both random rows draw the same keys in the same order and differ in
    // octave alone: 127 is 67 + 60, 115 is 67 + 48, 100 is 64 + 36. They pin exact notes, so a
    // change in how random numbers are drawn breaks them.
    const Case cases[] = {
        {"up", kUp, kOneOctave, {60, 64, 67}, {60, 64, 67, 60, 64, 67}},
        {"down", kDown, kOneOctave, {60, 64, 67}, {67, 64, 60, 67, 64, 60}},
        {"up/down repeats top and bottom",
         kUpDown,
         kOneOctave,
         {60, 64, 67},
         {60, 64, 67, 67, 64, 60, 60, 64, 67, 67, 64, 60}},
        {"up, two octaves", kUp, kTwoOctaves, {60, 64, 67}, {60, 64, 67, 72, 76, 79, 60, 64}},
        {"down, two octaves", kDown, kTwoOctaves, {60, 64, 67}, {79, 76, 72, 67, 64, 60, 79, 76}},
        {"up/down, two octaves",
         kUpDown,
         kTwoOctaves,
         {60, 64, 67},
         {60, 64, 67, 72, 76, 79, 79, 76, 72, 67, 64, 60, 60, 64}},
        {"up, full",
         kUp,
         kFull,
         {60, 64, 67},
         {60, 64, 67, 72, 76, 79, 84, 88, 91, 96, 100, 103, 108, 112, 115, 120, 124, 127, 60}},
        {"down, full", kDown, kFull, {60, 64, 67}, {127, 124, 120, 115, 112, 108, 103}},
        {"random, one octave never shifts",
         kRandom,
         kOneOctave,
         {60, 64, 67},
         {67, 67, 64, 67, 67, 64, 67, 64, 67, 67, 64, 60}},
        {"random, full shifts up to five octaves",
         kRandom,
         kFull,
         {60, 64, 67},
         {127, 115, 100, 67, 67, 64, 79, 88, 115, 103, 76, 84}},
        {"up skips key 0 on the first scan only", kUp, kOneOctave, {0, 5}, {5, 0, 5, 0}},
        {"down skips key 127 on the first scan only", kDown, kOneOctave, {100, 127}, {100, 127, 100, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArpRig rig(c.mode, c.range);
        // The keys go down in separate calls but on one sample, so "down" starts at 67 although 60
        // was pressed first.
        for (int key : c.keys)
            rig.press({key});
        EXPECT_EQ(rig.sequence(0, int(c.expected.size())), c.expected);
        EXPECT_LE(rig.tg.PlayingVoices().count(), 1);
    }
}

TEST(PalvioArpeggiator, StepsFallOnTheClockPeriod) {
    ArpRig rig(kUp, kTwoOctaves);
    rig.press({60});
    const long start = rig.rendered;
    rig.renderTo(start + 1);
    EXPECT_EQ(rig.tg.CurrentNote(), 60); // the first key steps at once
    struct Probe {
        long sample;
        int note;
    };
    // After a restart the clock fires when 120 x (n + 1) reaches 330750.
    for (const Probe& p : {Probe{2756, 60}, Probe{2757, 72}, Probe{5512, 72}, Probe{5513, 60}}) {
        // Rendering 2756 frames stops just before sample n = 2756, where 120 x 2757 = 330840
        // passes 330750. The second step needs 5513 frames, not 2 x 2757 = 5514, so the clock must
        // carry the fraction over.
        rig.renderTo(start + p.sample);
        EXPECT_EQ(rig.tg.CurrentNote(), p.note) << p.sample;
    }
}

TEST(PalvioArpeggiator, EachStepReleasesThePreviousNotesInEveryKeyAssignMode) {
    char chord[128] = {};
    chord[60] = 100;
    chord[64] = 90;
    chord[67] = 80;
    struct Case {
        const char* what;
        int keyAssign;
        int unison;
        std::vector<int> atFirstStep, atSecondStep;
    };
    // The chord is loaded in each case but shows in chord memory alone: its lowest key 60 moves to
    // the arpeggiated key, so 52 gives 52, 56, 59. Comparing whole lists at the second step also
    // shows that no note of the first is left.
    const Case cases[] = {
        {"poly", kPoly, 1, {48}, {52}},
        {"unison stack", kUnison, 3, {48, 48, 48}, {52, 52, 52}},
        {"original poly", kOriginalPoly, 1, {48}, {52}},
        {"chord memory plays the chord on each step", kChordMemory, 1, {48, 52, 55}, {52, 56, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArpRig rig(kUp, kOneOctave, c.keyAssign, c.unison);
        rig.tg.SetChordMemory(chord);
        rig.press({48, 52});
        rig.toStep(0);
        EXPECT_EQ(rig.playingNotes(), c.atFirstStep);
        rig.toStep(1);
        EXPECT_EQ(rig.playingNotes(), c.atSecondStep);
    }
}

TEST(PalvioArpeggiator, LatchKeepsPlayingAndTheNextKeyStartsANewPhrase) {
    ArpRig rig(kUp, kOneOctave);
    rig.tg.SetProgParameter(63, 1.0f, false); // Arp Latch
    rig.render(1);
    rig.press({60, 64, 67});
    rig.toStep(1);
    rig.release({60, 64, 67});
    // The keys went up in the middle of step 1, so these steps come from the latched keys,
    // carrying on in order without a restart.
    EXPECT_EQ(rig.sequence(2, 4), (std::vector<int>{67, 60, 64, 67}));
    EXPECT_EQ(rig.tg.PlayingVoices().count(), 1);
    // No key is down, so this press replaces the three latched keys instead of joining them, and
    // steps are counted afresh from here.
    rig.press({62});
    EXPECT_EQ(rig.tg.Arp().LatchCount(), 1);
    EXPECT_EQ(rig.sequence(0, 3), (std::vector<int>{62, 62, 62}));
}

TEST(PalvioArpeggiator, DamperActsAsLatchUntilLifted) {
    // Lifting the damper with a key still down goes on over the keys still held.
    {
        ArpRig rig(kUp, kOneOctave);
        rig.press({60, 64});
        rig.damper(true);
        rig.release({64});
        EXPECT_EQ(rig.sequence(0, 4), (std::vector<int>{60, 64, 60, 64}));
        rig.damper(false);
        // Key 64 was kept by the damper alone, so it has dropped out by step 5.
        EXPECT_EQ(rig.sequence(5, 3), (std::vector<int>{60, 60, 60}));
        rig.release({60});
        EXPECT_EQ(rig.tg.PlayingVoices().count(), 0);
    }
    // With no key down, lifting it releases the sounding voices at once and plays nothing more.
    {
        ArpRig rig(kUp, kOneOctave);
        rig.press({60, 64});
        rig.damper(true);
        rig.release({60, 64});
        EXPECT_EQ(rig.sequence(0, 3), (std::vector<int>{60, 64, 60}));
        // A voice must be sounding here, or the zero after the lift would prove nothing.
        ASSERT_EQ(rig.tg.PlayingVoices().count(), 1);
        rig.damper(false);
        EXPECT_EQ(rig.tg.PlayingVoices().count(), 0);
        rig.toStep(6);
        EXPECT_EQ(rig.tg.PlayingVoices().count(), 0);
    }
}

TEST(PalvioArpeggiator, SwitchingOffStopsAllSoundAndOnTakesTheKeysHeld) {
    ArpRig rig(kUp, kOneOctave);
    rig.tg.SetProgParameter(62, 0.0f, false);
    rig.render(1);
    rig.press({60, 67}); // played as poly while the arpeggiator is off
    EXPECT_EQ(rig.playingNotes(), (std::vector<int>{60, 67}));
    rig.tg.SetProgParameter(62, 1.0f, false);
    rig.render(1);
    EXPECT_EQ(rig.tg.Arp().LatchCount(), 2);
    EXPECT_EQ(rig.tg.Arp().KeyDownCount(), 2);
    // The arpeggiator started at the switch and not at the key press, so the rig's step numbers do
    // not fit; two periods, 5512 frames, are counted from here instead.
    rig.renderTo(rig.rendered + long(2 * kStep));
    EXPECT_EQ(rig.tg.PlayingVoices().count(), 1);
    rig.tg.SetProgParameter(62, 0.0f, false);
    rig.render(1);
    EXPECT_EQ(rig.tg.PlayingVoices().count(), 0);
    // The keys were not released, so these zeros show that switching off clears the arpeggiator's
    // own record of them.
    EXPECT_EQ(rig.tg.Arp().KeyDownCount(), 0);
    EXPECT_EQ(rig.tg.Arp().LatchCount(), 0);
}
