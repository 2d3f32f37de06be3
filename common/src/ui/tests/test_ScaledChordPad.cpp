// The scaled chord pad: one chord at a time, always the chord under the most recent
// finger, played through the kernel to the engine and the host's MIDI output.
#include "ScaledSurfaceHarness.h"

namespace {

using namespace surface_test;

// Expected output is built as lists of MIDI messages and compared with render(), which hands back
// what was sent since the previous call. A bare render() therefore discards output that the test
// does not look at.
class ScaledChordPad : public SurfaceTest {
protected:
    // Ionian, key C, range 2, position 3: fifteen pads of 10 points from root 36.
    std::shared_ptr<SVScaledChordPad> ionianPad() {
        // The scale type is set before the pad is placed, so the pad is built for Ionian at once
        // and no scale notification has to be delivered first.
        scale->SetScaleType(scale::ScaleTypeIonian);
        return place<SVScaledChordPad>(exactWidth());
    }

    static std::vector<Bytes> ons(std::initializer_list<int> notes) {
        std::vector<Bytes> out;
        for (int n : notes)
            out.push_back(on(n));
        return out;
    }
    static std::vector<Bytes> offs(std::initializer_list<int> notes) {
        std::vector<Bytes> out;
        for (int n : notes)
            out.push_back(off(n));
        return out;
    }
    // Takes the first list by value, so a temporary can be extended while a named list passed in
    // stays as it was. The order matters: callers put the old chord's note-offs before the new
    // chord's note-ons.
    static std::vector<Bytes> join(std::vector<Bytes> a, const std::vector<Bytes>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(ScaledChordPad, ShowsOnePadPerChordFromTheOctavePosition) {
    auto pad = place<SVScaledChordPad>(250);
    ASSERT_EQ(pad->chordTable().size(), 128u);
    // Only part of the table is on show: 250 points hold the 25 chromatic pads 36 to 60 out of 128
    // chords.
    const auto pads = visibleKeys(*pad);
    ASSERT_EQ(pads.size(), 25u);
    EXPECT_EQ(pads.front()->noteNumber(), 36);
    EXPECT_EQ(pads.front()->noteIndex(), 36);
    EXPECT_TRUE(pads.front()->isKey());
    EXPECT_TRUE(pads[1]->black());
}

TEST_F(ScaledChordPad, OnePadPlaysItsChordAtOneTimeStampAndLiftingReleasesTheSameNotes) {
    auto pad = ionianPad();
    auto touch = window->touchDown(keyPoint(*pad, 36));
    EXPECT_EQ(render(), ons({36, 43, 52, 59}));
    ASSERT_EQ(editor->notes.size(), 4u);
    for (const Note& n : editor->notes)
        EXPECT_EQ(n.time, editor->notes.front().time);
    EXPECT_TRUE(visibleKeys(*pad).front()->keyDown());
    tick();
    window->touchMove(touch, keyPoint(*pad, 36, 10)); // same pad: nothing
    window->touchUp(touch, keyPoint(*pad, 36, 10));
    EXPECT_EQ(render(), offs({36, 43, 52, 59}));
    EXPECT_EQ(editor->notes.size(), 8u) << "no note-off beyond the chord's";
    EXPECT_FALSE(visibleKeys(*pad).front()->keyDown());
    EXPECT_FALSE(pad->isTracking());
    EXPECT_EQ(pad->currentChord(), SVScaledChordPad::noChord());
}

TEST_F(ScaledChordPad, MostRecentFingerDecidesAndTheRemainingFingerTakesOver) {
    auto pad = ionianPad();
    const std::vector<Bytes> chordC = ons({36, 43, 52, 59});
    const std::vector<Bytes> chordG = ons({43, 50, 59, 65});
    auto a = window->touchDown(keyPoint(*pad, 36));
    EXPECT_EQ(render(), chordC);
    auto b = window->touchDown(keyPoint(*pad, 43));
    // Notes 43 and 59 belong to both chords. They are still released and struck again, so the
    // switch gives four note-offs and then four note-ons, not just the notes that differ.
    EXPECT_EQ(render(), join(offs({36, 43, 52, 59}), chordG)) << "C released before G sounds";
    EXPECT_FALSE(visibleKeys(*pad)[0]->keyDown());
    // The Ionian pads run 36, 38, 40, 41, 43, so index 4 is the pad with root 43.
    EXPECT_TRUE(visibleKeys(*pad)[4]->keyDown());
    window->touchMove(a, keyPoint(*pad, 38)); // an earlier finger changes nothing
    EXPECT_EQ(render(), std::vector<Bytes>{});
    // Finger a returns to 36 before b lifts, so the chord that takes over is the one on 36.
    window->touchMove(a, keyPoint(*pad, 36));
    window->touchUp(b, keyPoint(*pad, 43));
    EXPECT_EQ(render(), join(offs({43, 50, 59, 65}), chordC)) << "the A finger's chord sounds again";
    window->touchUp(a, keyPoint(*pad, 36));
    EXPECT_EQ(render(), offs({36, 43, 52, 59}));
    // A note shared by both chords would keep a count above zero if one of its releases were lost,
    // so the whole MIDI range is checked.
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ(pad->noteCount(note), 0);
}

TEST_F(ScaledChordPad, SecondFingerOnTheSamePadPlaysOnceAndSwitchesWhenItSlides) {
    auto pad = ionianPad();
    auto a = window->touchDown(keyPoint(*pad, 36, 20));
    auto b = window->touchDown(keyPoint(*pad, 36, 80));
    EXPECT_EQ(render(), ons({36, 43, 52, 59}));
    window->touchMove(b, keyPoint(*pad, 41));
    EXPECT_EQ(render(), join(offs({36, 43, 52, 59}), ons({41, 48, 57, 64})));
    // Cancelling ends both touches together: the chord under b is released, and the one under a
    // does not take over as it does when a single finger lifts.
    window->cancelAllTouches();
    EXPECT_EQ(render(), offs({41, 48, 57, 64}));
    for (const auto& key : visibleKeys(*pad))
        EXPECT_FALSE(key->keyDown());
}

TEST_F(ScaledChordPad, ChordPassingTheTopSoundsOnlyItsNotesUpTo127) {
    scale->SetOctaveRange(4);
    scale->SetOctavePosition(7);
    auto pad = place<SVScaledChordPad>(exactWidth());
    EXPECT_EQ(visibleKeys(*pad).back()->noteNumber(), 127);
    // The chord is read from the table, unclipped. With the offsets 0, 7, 16 and 23 that root 36
    // gets, root 120 would give 120, 127, 136 and 143, of which only the first two could sound.
    const scale::Chord chord = pad->chordTable()[120];
    std::vector<Bytes> expectedOn;
    std::vector<Bytes> expectedOff;
    for (int i = 0; i < chord.Count; ++i)
        if (chord.Notes[size_t(i)] <= 127) {
            expectedOn.push_back(on(chord.Notes[size_t(i)]));
            expectedOff.push_back(off(chord.Notes[size_t(i)]));
        }
    // Guards the test itself: unless at least one note of the chord lies above 127, the
    // comparisons below would prove nothing about clipping.
    ASSERT_LT(expectedOn.size(), size_t(chord.Count));
    auto touch = window->touchDown(keyPoint(*pad, 120));
    EXPECT_EQ(render(), expectedOn);
    window->touchUp(touch, keyPoint(*pad, 120));
    EXPECT_EQ(render(), expectedOff);
}

TEST_F(ScaledChordPad, ResetReleasesTheChordAndAFingerLeftOnThePadStillPlaysAfterwards) {
    auto pad = ionianPad();
    auto touch = window->touchDown(keyPoint(*pad, 36));
    render();
    // The reset silences the chord but does not end the touch, which is why the same touch can go
    // on to slide and play below.
    pad->resetNoteStatus();
    EXPECT_EQ(render(), offs({36, 43, 52, 59}));
    EXPECT_FALSE(visibleKeys(*pad).front()->keyDown());

    // The finger stayed down: sliding it plays, lifting it releases, and the pad is idle.
    window->touchMove(touch, keyPoint(*pad, 43));
    EXPECT_EQ(render(), ons({43, 50, 59, 65}));
    window->touchUp(touch, keyPoint(*pad, 43));
    EXPECT_EQ(render(), offs({43, 50, 59, 65}));
    EXPECT_FALSE(visibleKeys(*pad)[4]->keyDown());
    // Plays the pad that was used last. A chord remembered from before the lift would make this
    // look like no change and keep the pad silent.
    touch = window->touchDown(keyPoint(*pad, 43));
    EXPECT_EQ(render(), ons({43, 50, 59, 65})) << "the same pad plays again";
    window->touchUp(touch, keyPoint(*pad, 43));
    render();
}

TEST_F(ScaledChordPad, HiddenPadLetsItsFingersGoWithoutPlaying) {
    auto pad = ionianPad();
    auto a = window->touchDown(keyPoint(*pad, 36));
    auto b = window->touchDown(keyPoint(*pad, 43));
    render();
    // The editor switches surfaces: the pad is reset, hidden and stops taking touches.
    pad->resetNoteStatus();
    pad->setHidden(true);
    pad->setUserInteractionEnabled(false);
    EXPECT_EQ(render(), offs({43, 50, 59, 65}));
    // Both fingers are still down when the pad is hidden. Lifting b must not hand over to a, as it
    // would on an active pad, and lifting a must not release anything twice.
    window->touchUp(b, keyPoint(*pad, 43));
    window->touchUp(a, keyPoint(*pad, 36));
    EXPECT_EQ(render(), std::vector<Bytes>{});
}

TEST_F(ScaledChordPad, TeardownReleasesASoundingChordToTheDelegate) {
    auto pad = ionianPad();
    window->touchDown(keyPoint(*pad, 36));
    render();
    // The finger is still down when the window and then the test's own reference go. The chord's
    // note-offs must still reach the delegate, unlike the keyboard pad, which reports nothing at
    // teardown.
    window.reset();
    pad.reset();
    EXPECT_EQ(render(), offs({36, 43, 52, 59}));
}

} // namespace
