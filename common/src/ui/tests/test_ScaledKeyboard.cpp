// The scaled keyboard: which keys the window shows for a scale, key, range and octave
// position, and the notes that fingers play through the kernel to the engine and the
// host's MIDI output.
#include "ScaledSurfaceHarness.h"

namespace {

using namespace surface_test;

class ScaledKeyboard : public SurfaceTest {};

// In key C the window starts at 12 times the position, so position 3 gives 36. A chromatic range
// of r octaves shows 12r + 1 keys and an Ionian one 7r + 1. With range 4 and position 7 the window
// would run from 84 to 132, so it is pulled back to end at 127 and starts at 127 - 48 = 79; the
// tonic marks stay on their own notes.
TEST_F(ScaledKeyboard, WindowShowsTheScaleFromTheOctavePositionWithoutScrollingPastTheTop) {
    struct Case {
        scale::ScaleType type;
        scale::KeyType key;
        uint64_t range;
        int32_t position;
        size_t visible;
        int first;
        int last;
        std::vector<int> marked; // visible keys that carry the tonic mark
    };
    const Case cases[] = {
        {scale::ScaleTypeChromatic, scale::KeyTypeC, 2, 3, 25, 36, 60, {36, 48, 60}},
        {scale::ScaleTypeIonian, scale::KeyTypeC, 2, 3, 15, 36, 60, {36, 48, 60}},
        {scale::ScaleTypeChromatic, scale::KeyTypeC, 2, 7, 25, 84, 108, {84, 96, 108}},
        {scale::ScaleTypeChromatic, scale::KeyTypeC, 4, 7, 49, 79, 127, {84, 96, 108, 120}},
        {scale::ScaleTypeChromatic, scale::KeyTypeD, 1, 0, 13, 2, 14, {2, 14}},
        {scale::ScaleTypeChromatic, scale::KeyTypeB, 4, 7, 49, 79, 127, {83, 95, 107, 119}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key << " range " << c.range
                                        << " position " << c.position);
        scale->SetScaleType(c.type);
        scale->SetKeyType(c.key);
        scale->SetOctaveRange(c.range);
        scale->SetOctavePosition(c.position);
        scale->SetScaleSteps(12);
        // A new pad is placed for each case after the scale is set up, so the result comes from
        // building the pad and not from a change notification.
        auto pad = place<SVScaledKeyboardPad>(exactWidth());
        const auto keys = visibleKeys(*pad);
        ASSERT_EQ(keys.size(), c.visible);
        EXPECT_EQ(keys.front()->noteNumber(), c.first);
        EXPECT_EQ(keys.back()->noteNumber(), c.last);
        // Converted to window coordinates, the last key must end exactly at the pad's width,
        // leaving no gap and no key cut off.
        EXPECT_DOUBLE_EQ(keys.back()->convertRectToView(keys.back()->bounds(), nullptr).maxX(), exactWidth());
        std::vector<int> marked;
        for (const auto& key : keys) {
            // A key that was never a tonic has no mark view, and one that stopped being a tonic
            // may keep a hidden one. Both count as unmarked.
            const bool shown = key->keymarkView() && !key->keymarkView()->isHidden();
            EXPECT_EQ(key->isKey(), shown);
            if (shown)
                marked.push_back(int(key->noteNumber()));
            const bool black = SVScaledPad::isBlackNote(key->noteNumber());
            EXPECT_EQ(key->black(), black);
            // The image list holds normal and pressed for white keys at 0 and 1, then the same
            // pair for black keys at 2 and 3.
            EXPECT_EQ(key->keyImage(), images[black ? 2 : 0]);
            EXPECT_EQ(key->keyOnImage(), images[black ? 3 : 1]);
        }
        EXPECT_EQ(marked, c.marked);
    }
}

TEST_F(ScaledKeyboard, KeyBStartsTheTableAtElevenWithOneHundredSeventeenNotes) {
    scale->SetKeyType(scale::KeyTypeB);
    auto pad = place<SVScaledKeyboardPad>(250);
    // Notes below the first tonic are left out of the table: 127 - 11 + 1 = 117.
    ASSERT_EQ(pad->noteTable().size(), 117u);
    EXPECT_EQ(pad->noteTable().front(), 11);
    EXPECT_EQ(pad->noteTable().back(), 127);
}

TEST_F(ScaledKeyboard, SlidingFingerPlaysTheNotesItCrossesAndLiftingReleasesThem) {
    auto pad = place<SVScaledKeyboardPad>(250); // chromatic, range 2, position 3: keys of 10 points
    auto touch = window->touchDown(keyPoint(*pad, 60));
    const uint64_t t0 = now();
    EXPECT_EQ(render(), (std::vector<Bytes>{on(60)}));
    EXPECT_TRUE(visibleKeys(*pad)[24]->keyDown());

    tick();
    window->touchMove(touch, keyPoint(*pad, 60, 95)); // within the key: only the controller value
    tick();
    // Sliding to another key strikes the new note at the time of the move and releases the old one
    // a single time unit later, so the two overlap and the note-on comes first in the output.
    window->touchMove(touch, keyPoint(*pad, 58));
    const uint64_t t1 = now();
    EXPECT_EQ(render(), (std::vector<Bytes>{on(58), off(60)}));
    tick();
    // The keys are 100 points high, so 150 lies below them. The touch stays tracked although it
    // holds no note, which lets it play again when it comes back.
    window->touchMove(touch, {125, 150}); // off the keyboard: released
    const uint64_t t2 = now();
    tick();
    window->touchMove(touch, keyPoint(*pad, 55)); // back on a key: played
    const uint64_t t3 = now();
    tick();
    window->touchUp(touch, keyPoint(*pad, 55));
    const uint64_t t4 = now();
    EXPECT_EQ(render(), (std::vector<Bytes>{off(58), on(55), off(55)}));
    // A release caused by a move is stamped one unit after that move, even when no new note
    // follows it, as at t2. The release caused by lifting the finger carries the time of the lift
    // itself.
    EXPECT_EQ(editor->notes, (std::vector<Note>{{true, 60, t0},
                                                {true, 58, t1},
                                                {false, 60, t1 + 1},
                                                {false, 58, t2 + 1},
                                                {true, 55, t3},
                                                {false, 55, t4}}));
    EXPECT_FALSE(pad->isTracking());
    EXPECT_TRUE(pad->trackingInfo().empty());
    for (const auto& key : visibleKeys(*pad))
        EXPECT_FALSE(key->keyDown());
    // Reported on begin and every move: 8 points at top and bottom pin the value to 0 and 1.
    ASSERT_GE(editor->controlY.size(), 3u);
    // The 100-point key loses 8 points at each end, leaving 84. A touch at 50 gives 42 / 84 = 0.5,
    // and one at 95 gives 87 / 84, which is held at 1.
    EXPECT_DOUBLE_EQ(editor->controlY[0], (50.0 - 8.0) / 84.0);
    EXPECT_DOUBLE_EQ(editor->controlY[1], 1.0);
    EXPECT_EQ(render(), std::vector<Bytes>{});
    EXPECT_EQ(kernel_test::generatorOf(*kernel).midi.size(), 6u) << "the engine plays what the host receives";
}

TEST_F(ScaledKeyboard, TwoFingersOnOneKeySoundItOnceAndReleaseItWithTheLastFinger) {
    auto pad = place<SVScaledKeyboardPad>(250);
    auto first = window->touchDown(keyPoint(*pad, 60, 20));
    auto second = window->touchDown(keyPoint(*pad, 60, 70));
    // The pad counts fingers per note. The second finger raises the count to 2 but adds no note-on
    // to the output.
    EXPECT_EQ(pad->noteCount(60), 2);
    EXPECT_EQ(render(), (std::vector<Bytes>{on(60)}));
    window->touchUp(first, keyPoint(*pad, 60, 20));
    EXPECT_TRUE(visibleKeys(*pad)[24]->keyDown()) << "still held by the second finger";
    // The MIDI note-off goes out with the first lift, while the key view stays pressed until the
    // second finger has gone too. Sound and picture therefore follow different rules here.
    EXPECT_EQ(render(), (std::vector<Bytes>{off(60)}));
    window->touchUp(second, keyPoint(*pad, 60, 70));
    EXPECT_FALSE(visibleKeys(*pad)[24]->keyDown());
    EXPECT_EQ(render(), std::vector<Bytes>{}) << "no second note-off";
    const auto reported =
        std::count_if(editor->notes.begin(), editor->notes.end(), [](const Note& n) { return !n.on; });
    EXPECT_EQ(reported, 2) << "the keyboard reports each lift; the editor sends one note-off";
}

TEST_F(ScaledKeyboard, CancellationReleasesEveryHeldNoteAtOneTimeStamp) {
    auto pad = place<SVScaledKeyboardPad>(250);
    for (int note : {48, 52, 55}) {
        window->touchDown(keyPoint(*pad, note));
        // Moves the clock between touches, so the notes start at different times and the shared
        // stamp at cancellation cannot come from their starts.
        tick();
    }
    render();
    editor->notes.clear();
    window->cancelAllTouches();
    ASSERT_EQ(editor->notes.size(), 3u);
    for (const Note& n : editor->notes) {
        EXPECT_FALSE(n.on);
        EXPECT_EQ(n.time, editor->notes.front().time);
    }
    EXPECT_EQ(render(), (std::vector<Bytes>{off(48), off(52), off(55)}));
    for (const auto& key : visibleKeys(*pad))
        EXPECT_FALSE(key->keyDown());
    EXPECT_FALSE(pad->isTracking());
}

TEST_F(ScaledKeyboard, IgnoresTouchesWhileItsTouchHandlingIsOff) {
    auto pad = place<SVScaledKeyboardPad>(250);
    pad->setUserInteractionEnabled(false);
    window->touchDown(keyPoint(*pad, 60));
    EXPECT_TRUE(editor->notes.empty());
    EXPECT_EQ(render(), std::vector<Bytes>{});
}

TEST_F(ScaledKeyboard, FollowsTheScaleHostsNotificationsAndKeepsHeldKeysShownPressed) {
    auto pad = place<SVScaledKeyboardPad>(250);
    editor->follow(*pad);
    auto touch = window->touchDown(keyPoint(*pad, 48));

    // An octave move slides the keys over half a second, then lays them out again.
    scale->SetOctavePosition(5);
    // The pad learns of scale changes through the main run loop, so nothing moves until the loop
    // runs.
    EXPECT_EQ(visibleKeys(*pad).front()->noteNumber(), 36) << "the notification is not delivered yet";
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(pad->octPosition(), 5);
    // The base view carries all keys from note 0 at 10 points each, so showing note 60 at the left
    // edge needs an offset of -600. The frame has its final value as soon as the slide starts,
    // while the visible keys change when it has ended.
    EXPECT_DOUBLE_EQ(pad->baseView()->frame().origin.x, -600.0);
    fnd::RunLoop::main().runFor(0.5);
    EXPECT_EQ(visibleKeys(*pad).front()->noteNumber(), 60);

    // A scale change fades out and back in around the rebuild.
    scale->SetOctavePosition(3);
    // Both changes are made before the loop runs again, so the pad has to cope with an octave move
    // and a rebuild arriving together.
    scale->SetScaleType(scale::ScaleTypeIonian);
    fnd::RunLoop::main().runFor(0.6);
    EXPECT_DOUBLE_EQ(pad->alpha(), 1.0);
    const auto keys = visibleKeys(*pad);
    // Ionian keeps 7 notes in each of the ten full octaves and 5 more from 120 to 127, which makes
    // 75.
    EXPECT_EQ(pad->noteTable().size(), 75u);
    ASSERT_GE(keys.size(), 1u);
    EXPECT_EQ(keys.front()->noteNumber(), 36);
    EXPECT_DOUBLE_EQ(keys.front()->bounds().width(), 250.0 / 15.0);
    // The key views are looked up again after the rebuild. Seven scale steps above 36 is 48, and
    // its pressed look has to be carried over because the finger has not moved.
    EXPECT_TRUE(keys[7]->keyDown()) << "note 48 is still held by the finger";
    // The lift is reported at the window's corner, away from note 48, and the held key must still
    // be let go.
    window->touchUp(touch, {0, 0});
    EXPECT_FALSE(keys[7]->keyDown());
}

TEST_F(ScaledKeyboard, ResetReleasesHeldNotesAndTeardownSendsNothing) {
    auto pad = place<SVScaledKeyboardPad>(250);
    window->touchDown(keyPoint(*pad, 50));
    window->touchDown(keyPoint(*pad, 53));
    render();
    pad->resetNoteStatus();
    EXPECT_EQ(render(), (std::vector<Bytes>{off(50), off(53)}));
    window->touchDown(keyPoint(*pad, 57));
    render();
    // Clears the note-on for 57, so anything found afterwards can only come from the teardown.
    editor->notes.clear();
    window.reset();
    pad.reset();
    EXPECT_TRUE(editor->notes.empty()) << "the delegate is cleared before the keyboard lets go";
}

} // namespace
