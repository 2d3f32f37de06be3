/*
 * Checks which voices a note gets and what happens to the voices it takes over. Most tests call
 * NoteOn and NoteOff directly, without the event queue, then compare the playing and free lists
 * with the state of the lanes themselves. A note given to a voice that still sounds isn't started
 * at once: the lane goes to kEgRestart and keeps the new note in its pending fields. Many checks
 * run before any render, so they see exactly this parked state. Voices are configured before the
 * first note, since the counts decide which voices exist to be handed out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PalvioKeyAssign.h"
#include "PalvioAUv3/PalvioTG.h"

using namespace velmar::sorvik::plugin::palvio;

namespace {

using namespace palvio_test;

// Turns plain numbers into normalised row values; a total of 10 becomes 9 / 127 because the rows
// count from 1. The two checks at the end apply mode and counts immediately, so a test can play
// notes without rendering first.
void configureVoices(PalvioTG& tg, int mode, int total, int unison, bool singleTrigger = false) {
    tg.SetProgParameter(58, float(mode) / 3.0f, false);
    tg.SetProgParameter(56, singleTrigger ? 1.0f : 0.0f, false);
    tg.SetProgParameter(89, float(unison - 1) / 15.0f, false);
    tg.SetProgParameter(88, float(total - 1) / 127.0f, false);
    tg.CheckKeyAssignMode();
    tg.CheckVoiceNum(true);
}

void renderVoices(PalvioTG& tg, int frames) {
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    float* out[2] = {left.data(), right.data()};
    tg.ProcessReplacing(nullptr, out, frames);
}

// Voices lie in groups of four lanes: voice 5 is lane 1 of group 1. The helpers below split the
// number in the same way.
int ampState(const PalvioTG& tg, int voice) {
    return tg.VoiceGroup(voice / 4).ampEgState[voice % 4];
}
int gate(const PalvioTG& tg, int voice) {
    return tg.VoiceGroup(voice / 4).gate[voice % 4];
}
// The target of the first oscillator in note numbers. It jumps to a new note at once, even while a
// portamento is still gliding towards it.
float pitch(const PalvioTG& tg, int voice) {
    return tg.VoiceGroup(voice / 4).pitchTarget[0][voice % 4];
}
float ampLevel(const PalvioTG& tg, int voice) {
    return tg.VoiceGroup(voice / 4).ampEgLevel[voice % 4];
}

// A slow amplitude attack keeps started lanes in their attack, so a restart shows.
void slowAttack(PalvioTG& tg) {
    tg.SetProgParameter(107, 0.0f, false); // "VCA EG Mode" "EG"
    tg.SetProgParameter(32, 1.0f, false);  // "VCA EG Attack"
}

// Keeps the list's order, oldest start first, so comparing with a literal vector also checks the
// order of stealing.
std::vector<int> playingVoices(const PalvioTG& tg) {
    std::vector<int> v;
    for (auto* n = tg.PlayingVoices().head(); n != nullptr; n = n->next)
        v.push_back(n->data.voice);
    return v;
}

} // namespace

TEST(PalvioTGVoices, CountsFollowModeTotalAndUnison) {
    struct Case {
        int mode, total, unison;
        int expUnison, expNotes, expInUse, expGroups;
    };
    // Notes are the total divided by the unison, rounded down, and voices in use are notes times
    // unison: 10 and 3 give 3 notes, 9 voices and, rounded up, 3 groups. A unison above the total
    // is cut to it, as in 8 and 16. Unison mode plays a single note whatever the total.
    const Case cases[] = {
        {kPoly, 10, 3, 3, 3, 9, 3},
        {kPoly, 8, 16, 8, 1, 8, 2},
        {kPoly, 128, 1, 1, 128, 128, 32},
        {kUnison, 32, 4, 4, 1, 4, 1},
        {kPoly, 32, 2, 2, 16, 32, 8},
        {kOriginalPoly, 32, 2, 2, 16, 32, 8}, // plays as "POLY" does
        {kChordMemory, 32, 1, 1, 1, 1, 1}, // empty chord memory plays one note
    };
    for (const Case& c : cases) {
        PalvioTG tg;
        configureVoices(tg, c.mode, c.total, c.unison);
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " total " << c.total << " unison " << c.unison);
        EXPECT_EQ(tg.UnisonVoices(), c.expUnison);
        EXPECT_EQ(tg.Notes(), c.expNotes);
        EXPECT_EQ(tg.VoicesInUse(), c.expInUse);
        EXPECT_EQ(tg.VoiceGroupsInUse(), c.expGroups);
        EXPECT_EQ(tg.FreeVoices().count(), c.expInUse);
    }
}

TEST(PalvioTGVoices, UnisonStackFansDetuneAndPan) {
    struct Case {
        int unison;
        std::vector<float> detune;
        std::vector<int> pan;
    };
    // Detune runs evenly from 0.5 to -0.5 as 0.5 - i / (n - 1), so four voices get 0.5, 1/6, -1/6,
    // -0.5. A single voice stays at 0, where that division would have no meaning. An odd stack
    // begins with pan slot 1 and then takes 0 and 2; an even one alternates 2 and 0.
    const Case cases[] = {
        {1, {0.0f}, {1}},
        {2, {0.5f, -0.5f}, {2, 0}},
        {3, {0.5f, 0.0f, -0.5f}, {1, 0, 2}},
        {4, {0.5f, 1.0f / 6.0f, -1.0f / 6.0f, -0.5f}, {2, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        PalvioTG tg;
        configureVoices(tg, kUnison, 32, c.unison);
        tg.SetProgParameter(32, 0.0f, false); // "VCA EG Attack"
        tg.NoteOn(60, 100);
        SCOPED_TRACE(c.unison);
        // Must stop the test on a mismatch, because the loop below uses the list position as an
        // index into the expected vectors.
        ASSERT_EQ(tg.PlayingVoices().count(), c.unison);
        size_t i = 0;
        for (auto* n = tg.PlayingVoices().head(); n != nullptr; n = n->next, ++i) {
            const int v = n->data.voice;
            const auto& group = tg.VoiceGroup(v / 4);
            EXPECT_NEAR(n->data.detuneSlot, c.detune[i], 1e-5f);
            EXPECT_EQ(n->data.panSlot, c.pan[i]);
            // List entry and lane both hold the slots, and the two have to agree.
            EXPECT_NEAR(group.detuneSlot[v % 4], c.detune[i], 1e-5f);
            EXPECT_EQ(group.panSlot[v % 4], c.pan[i]);
            EXPECT_NE(group.activeMask & (1u << (v % 4)), 0u);
            EXPECT_EQ(gate(tg, v), 1);
            // The start runs the lane's first control update: an attack of 0 is done at once.
            EXPECT_EQ(ampState(tg, v), PalvioTG::kEgDecay);
            EXPECT_FLOAT_EQ(ampLevel(tg, v), 1.0f);
        }
    }
}

TEST(PalvioTGVoices, PolyStealsTheOldestPlayingVoice) {
    PalvioTG tg;
    configureVoices(tg, kPoly, 32, 1);
    // Notes 36 to 67 take all 32 voices, so the next one has to steal.
    for (int i = 0; i < 32; ++i)
        tg.NoteOn(36 + i, 100);
    EXPECT_EQ(tg.FreeVoices().count(), 0);
    EXPECT_EQ(tg.PlayingVoices().head()->data.note, 36);

    tg.NoteOn(100, 90);
    // Voice 0 carried the first note: it is cut and parks the new note until it is silent.
    const auto& group = tg.VoiceGroup(0);
    // The stolen voice leaves the head of the list and returns at the tail as the newest, which
    // makes note 37 the next candidate.
    EXPECT_EQ(tg.PlayingVoices().tail()->data.voice, 0);
    EXPECT_EQ(tg.PlayingVoices().head()->data.note, 37);
    EXPECT_EQ(group.gate[0], 0);
    EXPECT_EQ(group.ampEgState[0], PalvioTG::kEgRestart);
    EXPECT_EQ(group.pendingNote[0], 100);
    EXPECT_EQ(group.pendingVelocity[0], 90);
    // One bit for each of the four oscillators: 15 starts them all.
    EXPECT_EQ(group.pendingVcoMask[0], 15);
}

TEST(PalvioTGVoices, SilentFreeVoicesArePreferredOverReleasedOnes) {
    PalvioTG tg;
    configureVoices(tg, kPoly, 4, 1);
    tg.NoteOn(60, 100);
    tg.NoteOff(60); // voice 0 released but still sounding
    // The case depends on this: voice 0 is free for assignment but not yet silent, so the next
    // three notes have to pass it over.
    EXPECT_EQ(ampState(tg, 0), PalvioTG::kEgRelease);
    tg.NoteOn(62, 100);
    tg.NoteOn(64, 100);
    tg.NoteOn(65, 100);
    EXPECT_EQ(playingVoices(tg), (std::vector<int>{1, 2, 3}));
    // Only the released voice is left: it is cut and the note parked on it.
    tg.NoteOn(67, 100);
    EXPECT_EQ(playingVoices(tg), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(ampState(tg, 0), PalvioTG::kEgRestart);
    EXPECT_EQ(tg.VoiceGroup(0).pendingNote[0], 67);
}

TEST(PalvioTGVoices, ParkedStartIsReplacedAndRestartedByVoiceNumber) {
    PalvioTG tg;
    // With a single voice every note lands on the same lane. 60 starts, 64 cuts it and is parked,
    // and 67 arrives before the restart, so it replaces 64: a lane parks one note, the latest.
    configureVoices(tg, kPoly, 1, 1);
    slowAttack(tg);
    tg.NoteOn(60, 100);
    tg.NoteOn(64, 100);
    tg.NoteOn(67, 80);
    const auto& group = tg.VoiceGroup(0);
    EXPECT_EQ(group.ampEgState[0], PalvioTG::kEgRestart);
    EXPECT_EQ(group.pendingNote[0], 67);
    EXPECT_EQ(group.note[0], 60) << "the lane keeps its note until it restarts";

    // Performs the restart by hand with the parked values instead of rendering until the cut is
    // over.
    tg.SetVoice(0, group.pendingNote[0], group.pendingVelocity[0], group.pendingPanSlot[0],
                group.pendingDetuneSlot[0], 1, group.pendingVcoMask[0]);
    EXPECT_EQ(group.ampEgState[0], PalvioTG::kEgAttack);
    EXPECT_GT(group.ampEgLevel[0], 0.0f) << "the attack has taken its first step";
    EXPECT_LT(group.ampEgLevel[0], 0.01f);
    EXPECT_EQ(group.gate[0], 1);
    EXPECT_EQ(group.note[0], 67);
    // Reading the last oscillator shows that the mask reached all four, not just the first.
    EXPECT_FLOAT_EQ(group.pitchTarget[3][0], 67.0f);
}

TEST(PalvioTGVoices, SingleTriggerUnisonFollowsTheLastNote) {
    PalvioTG tg;
    configureVoices(tg, kUnison, 32, 2, true);
    slowAttack(tg);
    tg.SetProgParameter(16, 0.5f, false); // "Portamento Time"
    tg.NoteOn(60, 100);
    const std::vector<int> stack = playingVoices(tg);
    ASSERT_EQ(stack.size(), 2u);
    // Each fresh start takes the next analog offset in turn. An unchanged value after the second
    // note therefore shows that the voice was re-pitched and not started again.
    const float analog = tg.VoiceGroup(0).analogOffset[stack[0]];
    // Lets the slow attack climb for a while, so that a restart from zero would be visible against
    // this level.
    renderVoices(tg, 2000);
    const float level = ampLevel(tg, stack[0]);
    ASSERT_EQ(ampState(tg, stack[0]), PalvioTG::kEgAttack);

    tg.NoteOn(64, 100);
    EXPECT_EQ(playingVoices(tg), stack) << "the same voices are re-pitched";
    for (int v : stack) {
        EXPECT_FLOAT_EQ(pitch(tg, v), 64.0f);
        // The glide begins where the pitch was, at 60, and the first control update has already
        // moved it slightly towards 64. Hence the open range between 60 and 61.
        const float glide = tg.VoiceGroup(0).glideFrom[0][v];
        EXPECT_GT(glide, 60.0f) << "glides on from the pitch reached";
        EXPECT_LT(glide, 61.0f);
        EXPECT_EQ(ampState(tg, v), PalvioTG::kEgAttack);
        EXPECT_GE(ampLevel(tg, v), level) << "the envelope is not restarted";
    }
    EXPECT_FLOAT_EQ(tg.VoiceGroup(0).analogOffset[stack[0]], analog);

    // Releasing a key that isn't down must not disturb the sounding note.
    tg.NoteOff(67); // not sounding
    EXPECT_FLOAT_EQ(pitch(tg, stack[0]), 64.0f);
    // The newest key goes up while 60 is still down, so the stack returns to 60. Only the release
    // of the last key closes the gates.
    tg.NoteOff(64);
    EXPECT_EQ(tg.CurrentNote(), 60);
    for (int v : stack)
        EXPECT_FLOAT_EQ(pitch(tg, v), 60.0f);
    tg.NoteOff(60);
    EXPECT_TRUE(tg.PlayingVoices().empty());
    for (int v : stack) {
        EXPECT_EQ(gate(tg, v), 0);
        EXPECT_EQ(ampState(tg, v), PalvioTG::kEgRelease);
    }
}

TEST(PalvioTGVoices, MultipleTriggerUnisonStartsAFreshStackForEachNote) {
    PalvioTG tg;
    configureVoices(tg, kUnison, 32, 2, false);
    tg.NoteOn(60, 100);
    tg.NoteOn(64, 100);
    // The new stack steals the previous one, oldest first, and parks its note there.
    EXPECT_EQ(playingVoices(tg), (std::vector<int>{0, 1}));
    for (int v : {0, 1}) {
        EXPECT_EQ(ampState(tg, v), PalvioTG::kEgRestart);
        EXPECT_EQ(tg.VoiceGroup(0).pendingNote[v], 64);
    }
    tg.NoteOff(64); // back to the key still down
    // Nothing was rendered in between, so the lanes are still being cut and the return to 60
    // simply replaces the parked 64.
    for (int v : {0, 1})
        EXPECT_EQ(tg.VoiceGroup(0).pendingNote[v], 60);
}

TEST(PalvioTGVoices, DamperAndHoldKeepReleasedNotesUntilLifted) {
    for (const bool useHold : {false, true}) {
        SCOPED_TRACE(useHold ? "hold" : "damper");
        PalvioTG tg;
        configureVoices(tg, kPoly, 32, 1);
        if (useHold) {
            tg.SetProgParameter(59, 1.0f, false);
            // Hold is taken over during a render, so one frame must pass after each change. The
            // damper row acts as soon as it is set.
            renderVoices(tg, 1);
        } else {
            tg.SetProgParameter(108, 1.0f, false);
        }
        tg.NoteOn(60, 100);
        tg.NoteOn(64, 100);
        tg.NoteOff(60);
        // A further note while 60 is only held must not push it out: all three voices go on
        // playing and the gate of voice 0 stays open.
        tg.NoteOn(67, 100);
        EXPECT_EQ(tg.PlayingVoices().count(), 3);
        EXPECT_EQ(tg.PlayingVoices().head()->data.held, 1);
        EXPECT_EQ(gate(tg, 0), 1);

        if (useHold) {
            tg.SetProgParameter(59, 0.0f, false);
            renderVoices(tg, 1);
        } else {
            tg.SetProgParameter(108, 0.0f, false);
        }
        // Lifting releases just the note whose key is up; 64 and 67 are still pressed and keep
        // their voices.
        EXPECT_EQ(playingVoices(tg), (std::vector<int>{1, 2}));
        EXPECT_EQ(gate(tg, 0), 0);
        EXPECT_EQ(ampState(tg, 0), PalvioTG::kEgRelease);
        std::vector<int> keys;
        for (auto* n = tg.Keys().head(); n != nullptr; n = n->next)
            keys.push_back(n->data.note);
        EXPECT_EQ(keys, (std::vector<int>{64, 67}));
    }
}

TEST(PalvioTGVoices, NotesWithinFiftyMillisecondsGlideFromOneOrigin) {
    PalvioTG tg;
    configureVoices(tg, kPoly, 32, 1);
    // A long portamento: the start's own control update moves each glide a small step only.
    tg.SetProgParameter(16, 1.0f, false);
    const auto& group = tg.VoiceGroup(0);
    struct Case {
        int note, at, voice;
        float origin;
    };
    // Times are in samples at 44.1 kHz, where 50 ms are 2205. 1000 lies inside the window, so 52
    // shares the origin 60 of the first note instead of gliding from 48. 2646 lies outside, so 55
    // starts from 52, the note before it.
    const Case cases[] = {
        {48, 0, 0, 60.0f},
        {52, 1000, 1, 60.0f}, // 23 ms later
        {55, 2646, 2, 52.0f}, // 60 ms after the first
    };
    int now = 0;
    for (const Case& c : cases) {
        // Each note uses up one frame of its own. After the first, now is 1, so 999 frames are
        // rendered and the second falls exactly on sample 1000.
        if (c.at > now)
            renderVoices(tg, c.at - now);
        tg.MidiEvents(0x90, c.note, 100, 0);
        renderVoices(tg, 1);
        now = c.at + 1;
        // The tolerance covers the small step the glide has made by the time it is read.
        EXPECT_NEAR(group.glideFrom[0][c.voice], c.origin, 0.1f) << "note " << c.note;
    }
}

TEST(PalvioTGVoices, AllSoundOffCutsEveryLaneAndFreesEveryVoice) {
    PalvioTG tg;
    configureVoices(tg, kPoly, 8, 1);
    tg.SetProgParameter(108, 1.0f, false);
    tg.NoteOn(60, 100);
    tg.NoteOn(62, 100);
    // Leaves one note held by the damper and one still pressed. Both must go, although the damper
    // stays down.
    tg.NoteOff(60);
    tg.AllSoundOff();
    EXPECT_TRUE(tg.PlayingVoices().empty());
    EXPECT_EQ(tg.FreeVoices().count(), 8);
    EXPECT_EQ(tg.Keys().count(), 0);
    for (int v : {0, 1}) {
        EXPECT_EQ(gate(tg, v), 0);
        // Leaves the exact envelope state open and only rules out a lane that is starting.
        EXPECT_NE(ampState(tg, v), PalvioTG::kEgAttack);
    }
}
