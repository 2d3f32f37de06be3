/*
 * Checks how a stored chord is saved, how it sets the number of notes, and how it is played from a
 * single key. The tests work on the tone generator directly and render no audio: settings are
 * applied by explicit check calls, and damper events by an explicit decode. Key calls then change
 * the list of playing voices, which is read back as sorted pairs and compared whole. Whether keys
 * are down at the moment of a mode switch decides if the stored chord is replaced or kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "PalvioKeyAssign.h"
#include "PalvioAUv3/PalvioTG.h"

using namespace velmar::sorvik::plugin::palvio;

namespace {

using namespace palvio_test;

using Notes = std::vector<std::pair<int, int>>; // (note, velocity)

// Normalises the settings (total 32 becomes 31/127, unison 4 becomes 3/15) and then applies them
// with the two check calls, since no render does so here. Called while keys are down, a switch
// from poly to chord memory also records those keys.
void configure(PalvioTG& tg, int mode, int total = 32, int unison = 1) {
    tg.SetProgParameter(89, float(unison - 1) / 15.0f, false);
    tg.SetProgParameter(88, float(total - 1) / 127.0f, false);
    tg.SetProgParameter(58, float(mode) / 3.0f, false);
    tg.CheckVoiceNum(false);
    tg.CheckKeyAssignMode();
}

// Builds the 128-byte form of a chord: the index is the key, the value its velocity, and 0 means
// not in the chord. A key listed twice keeps its last velocity.
std::vector<char> chordOf(const Notes& notes) {
    std::vector<char> memory(128, 0);
    for (const auto& [key, velocity] : notes)
        memory[size_t(key)] = char(velocity);
    return memory;
}

// One pair per voice, so unison repeats a pair. Sorting by note and then velocity makes the result
// independent of the order of the voice list.
Notes playing(const PalvioTG& tg) {
    Notes notes;
    for (auto* n = tg.PlayingVoices().head(); n != nullptr; n = n->next)
        notes.emplace_back(n->data.note, n->data.velocity);
    std::sort(notes.begin(), notes.end());
    return notes;
}

} // namespace

TEST(PalvioChordMemory, StoresAndRestoresTheChordBytes) {
    PalvioTG tg;
    std::vector<char> memory = chordOf({{67, 80}, {60, 100}, {64, 90}});
    memory[10] = char(-5); // not a velocity: not part of the chord
    ASSERT_TRUE(tg.SetChordMemory(memory.data()));
    EXPECT_EQ(tg.ChordMemory().Count(), 3);
    // Entries come back in rising key order although 67 was listed first. Reading past the last
    // entry yields key -128.
    EXPECT_EQ(tg.ChordMemory().At(0).key, 60);
    EXPECT_EQ(tg.ChordMemory().At(2).key, 67);
    EXPECT_EQ(tg.ChordMemory().At(3).key, -128);
    EXPECT_EQ(tg.ChordMemory().Velocity(64), 90);

    // Filled with 1 so that a byte left unwritten would show. Byte 10 must come back as 0, not as
    // the -5 that was put in.
    std::vector<char> back(128, 1);
    ASSERT_TRUE(tg.GetChordMemory(back.data()));
    EXPECT_EQ(back, chordOf({{60, 100}, {64, 90}, {67, 80}}));

    EXPECT_FALSE(tg.SetChordMemory(nullptr));
    EXPECT_FALSE(tg.GetChordMemory(nullptr));
    EXPECT_EQ(tg.ChordMemory().Count(), 3);
}

// "CHORD MEMORY" sounds min(chord keys, total / unison) notes; loading a chord forces it.
TEST(PalvioChordMemory, ChordDecidesTheNotesOfChordMemoryMode) {
    struct Case {
        int total, unison, chordKeys;
        int notes, voices;
    };
    // With 8 voices and unison 4 there is room for 8 / 4 = 2 of the 3 chord notes. An empty chord
    // still counts as one note. For 4 voices and unison 8 the integer quotient is 0, yet one note
    // remains, on the 4 voices available.
    const Case cases[] = {
        {32, 1, 3, 3, 3}, {32, 4, 3, 3, 12}, {8, 4, 3, 2, 8}, {32, 1, 0, 1, 1}, {4, 8, 3, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.total << " voices, unison " << c.unison << ", " << c.chordKeys << " keys");
        PalvioTG tg;
        configure(tg, kChordMemory, c.total, c.unison);
        Notes chord;
        for (int k = 0; k < c.chordKeys; ++k)
            chord.emplace_back(60 + 4 * k, 100);
        // The chord arrives after the mode was set, and the note count must follow without another
        // configure call. The temporary vector lives until the call returns.
        tg.SetChordMemory(chordOf(chord).data());
        EXPECT_EQ(tg.Notes(), c.notes);
        EXPECT_EQ(tg.VoicesInUse(), c.voices);
    }
}

TEST(PalvioChordMemory, SwitchingFromPolyRecordsTheKeysHeld) {
    struct Case {
        const char* what;
        Notes pressed;
        int total, unison;
        Notes chord;
        int notes;
    };
    // In the second case 6 / 4 leaves room for one note, yet both keys are recorded: the limit
    // cuts what sounds, not what is stored.
    const Case cases[] = {
        {"C4 and E4", {{60, 100}, {64, 90}}, 32, 1, {{60, 100}, {64, 90}}, 2},
        {"limited by total / unison", {{60, 100}, {64, 90}}, 6, 4, {{60, 100}, {64, 90}}, 1},
        {"a key listed twice keeps the later velocity",
         {{60, 100}, {60, 30}, {67, 70}},
         32,
         1,
         {{60, 30}, {67, 70}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PalvioTG tg;
        configure(tg, kPoly, c.total, c.unison);
        for (const auto& [key, velocity] : c.pressed)
            tg.NoteOn(key, velocity);
        // The recording happens in this second call, as the mode changes with the keys still down.
        configure(tg, kChordMemory, c.total, c.unison);
        std::vector<char> memory(128);
        tg.GetChordMemory(memory.data());
        EXPECT_EQ(memory, chordOf(c.chord));
        EXPECT_EQ(tg.ChordMemory().Count(), int(c.chord.size()));
        EXPECT_EQ(tg.Notes(), c.notes);
    }

    // With no key down the stored chord stays and decides the notes.
    PalvioTG tg;
    tg.SetChordMemory(chordOf({{48, 100}, {55, 100}, {64, 100}}).data());
    configure(tg, kChordMemory);
    EXPECT_EQ(tg.ChordMemory().Count(), 3);
    EXPECT_EQ(tg.Notes(), 3);
}

TEST(PalvioChordMemory, PlaysTheChordTransposedToThePlayedKey) {
    struct Case {
        const char* what;
        Notes chord;
        int key, velocity;
        Notes expected;
    };
    // Notes move by played key minus lowest chord key: 62 - 60 = 2 turns 60, 64, 67 into 62, 66,
    // 69. Velocities keep their ratio to the 100 stored for key 60 and are rounded: 127 x 90 / 100
    // = 114.3 gives 114, and 127 x 80 / 100 = 101.6 gives 102. In the third case 100 + 100 = 200
    // is no valid note and is dropped, not folded down.
    const Case cases[] = {
        {"lowest chord key on the played key, stored balance kept",
         {{60, 100}, {64, 90}, {67, 80}},
         62,
         127,
         {{62, 127}, {66, 114}, {69, 102}}},
        {"down an octave", {{60, 100}, {64, 100}, {67, 100}}, 48, 64, {{48, 64}, {52, 64}, {55, 64}}},
        {"notes beyond 127 are left out", {{0, 100}, {100, 100}}, 100, 90, {{100, 90}}},
        {"no chord stored plays the key alone", {}, 70, 50, {{70, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PalvioTG tg;
        tg.SetChordMemory(chordOf(c.chord).data());
        configure(tg, kChordMemory);
        tg.NoteOn(c.key, c.velocity);
        EXPECT_EQ(playing(tg), c.expected);
        // Releasing the one played key must end the whole chord, although its other notes have no
        // key of their own.
        tg.NoteOff(c.key);
        EXPECT_TRUE(tg.PlayingVoices().empty());
    }
}

TEST(PalvioChordMemory, OneChordSoundsAtATimeWithLastKeyPriority) {
    PalvioTG tg;
    tg.SetChordMemory(chordOf({{60, 100}, {64, 100}, {67, 100}}).data());
    configure(tg, kChordMemory);
    tg.NoteOn(60, 100);
    tg.NoteOn(65, 100);
    EXPECT_EQ(playing(tg), (Notes{{65, 100}, {69, 100}, {72, 100}}));
    tg.NoteOff(60); // not the sounding chord's key
    EXPECT_EQ(playing(tg), (Notes{{65, 100}, {69, 100}, {72, 100}}));
    tg.NoteOn(62, 80);
    // Key 65 comes back with its own velocity of 100, not the 80 of the key just released.
    tg.NoteOff(62); // hands back to the most recent key still down
    EXPECT_EQ(playing(tg), (Notes{{65, 100}, {69, 100}, {72, 100}}));

    // With the damper down the released chord is held until the damper goes up.
    tg.MidiEvents(0xB0, 64, 127, 0);
    // Nothing is rendered here, so the damper event takes effect through this call; it has to come
    // before the key release for the chord to be held.
    tg.DecodeEvents(0);
    tg.NoteOff(65);
    EXPECT_EQ(tg.PlayingVoices().count(), 3);
    tg.MidiEvents(0xB0, 64, 0, 0);
    tg.DecodeEvents(0);
    EXPECT_TRUE(tg.PlayingVoices().empty());
}

TEST(PalvioChordMemory, OriginalPolyPlaysPolyphonically) {
    PalvioTG tg;
    configure(tg, kOriginalPoly, 32, 2);
    // 32 voices at unison 2 make 16 notes, and each key takes two voices, so a release must remove
    // both of its pairs and leave the others alone.
    EXPECT_EQ(tg.Notes(), 16);
    EXPECT_EQ(tg.VoicesInUse(), 32);
    for (int key : {60, 64, 67})
        tg.NoteOn(key, 100);
    EXPECT_EQ(playing(tg), (Notes{{60, 100}, {60, 100}, {64, 100}, {64, 100}, {67, 100}, {67, 100}}));
    tg.NoteOff(64);
    EXPECT_EQ(playing(tg), (Notes{{60, 100}, {60, 100}, {67, 100}, {67, 100}}));
}
