/*
 * Pins down how ScaleHost turns scale type, key, step count and octave into notes and chords, and
 * when it reports to its listener. The tables scaleNotes, chordOrder and scaleChords depend on
 * type and step count alone; GetNote and GetSorvikChord add key and octaves when read. Setters
 * update the state first and report afterwards, which RecordingListener makes visible. Each test
 * builds its own host, so no state passes between tests.
 */
#include "ChordExpect.h"

#include "scale/ScaleHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each report with the state the host shows at that moment.
class RecordingListener final : public scale::ScaleHostListener {
public:
    void OnScaleTypeChanged() override { record("type"); }
    void OnKeyTypeChanged() override { record("key"); }
    void OnOctavePositionChanged() override { record("position"); }
    void OnOctaveRangeChanged() override { record("range"); }
    void OnScaleStepsChanged() override { record("steps"); }
    void OnChordModeChanged() override { record("chordMode"); }

    // Null during the host's construction, because the host needs the listener first. Set it
    // afterwards to have real table sizes recorded.
    const scale::ScaleHost* host = nullptr;
    std::vector<std::string> reports;
    std::vector<size_t> tableSizes;

private:
    // Reading the size inside the callback shows whether the tables were rebuilt before the
    // report. Without a host a 0 is stored, so both lists stay the same length.
    void record(const char* what) {
        reports.push_back(what);
        tableSizes.push_back(host ? host->scaleNotes.size() : 0);
    }
};

// Indexes beyond the scale's size run on into higher octaves, so count may exceed the number of
// steps.
std::vector<int32_t> notesOf(const scale::ScaleHost& host, int32_t count, int32_t octave = 0) {
    std::vector<int32_t> notes;
    for (int32_t i = 0; i < count; ++i)
        notes.push_back(host.GetNote(i, octave));
    return notes;
}

TEST(ScaleHost, NewHostIsChromaticInCAndReportsOnceAfterFillingItsTables) {
    RecordingListener listener;
    const scale::ScaleHost host(&listener);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"type"}));
    EXPECT_EQ(host.listener, &listener);
    EXPECT_EQ(host.scaleType, scale::ScaleTypeChromatic);
    EXPECT_EQ(host.keyType, scale::KeyTypeC);
    EXPECT_EQ(host.octavePosition, 4);
    EXPECT_EQ(host.octaveRange, 2u);
    EXPECT_EQ(host.scaleSteps, 12u);
    EXPECT_EQ(host.requestedScaleSteps, 12u);
    EXPECT_EQ(host.chordMode, 1u);
    EXPECT_EQ(host.scaleNotes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(host.chordOrder, host.scaleNotes);
    // An ASSERT, as the loop indexes twelve chords. One pattern moves up a semitone per degree:
    // degree 0 gives {0, 16, 7, 23}, degree 11 gives {11, 27, 18, 34}.
    ASSERT_EQ(host.scaleChords.size(), 12u);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_TRUE(chordIs(host.scaleChords[i], {i, i + 16, i + 7, i + 23}, i));
    EXPECT_EQ(host.GetCurrentScaleSize(), 12u);
}

TEST(ScaleHost, ChromaticNotesCoverTheKeyboard) {
    scale::ScaleHost host(nullptr);
    // Twelve steps make an octave, so index and note agree: index 13 is step 1 one octave up, 1 +
    // 12 = 13.
    for (int32_t i = 0; i < 128; ++i)
        ASSERT_EQ(host.GetNote(i, 0), i);
    EXPECT_EQ(host.GetNote(12, 1), 24);

    // What the scaled keyboard keeps in key B: the notes below 128, starting at 11.
    host.SetKeyType(scale::KeyTypeB);
    std::vector<int32_t> keyboard;
    // The loop ends because notes rise with the index: 116 gives 116 + 11 = 127, the last one
    // kept, and 117 gives 128. That makes 117 notes.
    for (int32_t i = 0; host.GetNote(i, 0) < 128; ++i)
        keyboard.push_back(host.GetNote(i, 0));
    ASSERT_EQ(keyboard.size(), 117u);
    EXPECT_EQ(keyboard.front(), 11);
    EXPECT_EQ(keyboard.back(), 127);
}

TEST(ScaleHost, FewerStepsKeepTheMostImportantDegrees) {
    scale::ScaleHost host(nullptr);
    host.SetScaleType(scale::ScaleTypeMajorPentatonic);
    host.SetScaleSteps(3);
    // The scale is 0, 2, 4, 7, 9 and its note priority starts with degrees 0, 3, 4, so 0, 7, 9
    // remain. With three steps, index 4 is step 1 one octave up: 7 + 12 = 19.
    EXPECT_EQ(host.scaleNotes, (std::vector<int32_t>{0, 7, 9}));
    EXPECT_EQ(host.GetNote(4, 0), 19);

    host.SetScaleType(scale::ScaleTypeIonian);
    // The request for three steps outlives the change of scale. Notes and chords are picked by
    // separate priorities: degrees 0, 4, 5 give the notes, degrees 0, 3, 4 the chords on 0, 5 and
    // 7.
    EXPECT_EQ(host.scaleNotes, (std::vector<int32_t>{0, 7, 9}));
    EXPECT_EQ(host.chordOrder, (std::vector<int32_t>{0, 3, 4}));
    ASSERT_EQ(host.scaleChords.size(), 3u);
    EXPECT_TRUE(chordIs(host.scaleChords[0], {0, 16, 7, 23}, 0));
    EXPECT_TRUE(chordIs(host.scaleChords[1], {5, 21, 12, 28}, 5));
    EXPECT_TRUE(chordIs(host.scaleChords[2], {7, 23, 14, 29}, 7));
    // Index 4 is the second chord one octave up: 5, 21, 12, 28 plus 12 is 17, 33, 24, 40, expected
    // here in rising order.
    EXPECT_TRUE(chordIs(host.GetSorvikChord(4, 0), {17, 24, 33, 40}, 17));
}

TEST(ScaleHost, NoteOfAStepAddsKeyAndOctaves) {
    scale::ScaleHost host(nullptr);
    host.SetScaleType(scale::ScaleTypeIonian);
    host.SetKeyType(scale::KeyTypeD);
    // Index 9 is step 2 one octave up in a seven-step scale: 4 + 12, plus 2 for key D, is 18.
    EXPECT_EQ(host.GetNote(9, 0), 18);
    EXPECT_EQ(notesOf(host, 8, 4), (std::vector<int32_t>{50, 52, 54, 55, 57, 59, 61, 62}));
    // Indexes below zero continue the scale downwards.
    EXPECT_EQ(host.GetNote(-1, 0), 1);
    // Index -7 is step 0 exactly one octave down: 0 - 12 + 12 + 2 = 2. Index -8 is step 6 two
    // octaves down: 11 - 24 + 12 + 2 = 1. Rounding towards zero would put -8 in the wrong octave.
    EXPECT_EQ(host.GetNote(-7, 1), 2);
    EXPECT_EQ(host.GetNote(-8, 1), 1);
    EXPECT_TRUE(chordIs(host.GetSorvikChord(-1, 1), {13, 19, 28, 35}, 13));
}

TEST(ScaleHost, StepCountFollowsTheRequestWithinEachScale) {
    // One setter call with its value, then the step count in use and the stored request expected
    // after it.
    struct Step {
        enum class Action { Type, Steps } action;
        uint64_t value;
        uint64_t scaleSteps;
        uint64_t requested;
    };
    using A = Step::Action;
    // The rows run on one host, so each starts from the state the row before left. Changing the
    // type limits the steps to the scale's size but leaves the request alone: a request of 10
    // gives 3 in the bass line, 7 in Ionian and 10 again in chromatic.
    const Step script[] = {
        {A::Type, scale::ScaleTypeIonian, 7, 12},
        {A::Steps, 12, 7, 7}, // the request is stored clamped
        {A::Type, scale::ScaleTypeChromatic, 7, 7},
        {A::Steps, 12, 12, 12},
        {A::Steps, 10, 10, 10},
        {A::Type, scale::ScaleTypeBassLine, 3, 10},
        {A::Type, scale::ScaleTypeIonian, 7, 10},
        {A::Type, scale::ScaleTypeChromatic, 10, 10},
        {A::Steps, 0, 12, 12}, // no steps means the whole scale
        {A::Type, scale::ScaleTypeOctave, 1, 12},
        {A::Steps, 5, 1, 1},
    };
    scale::ScaleHost host(nullptr);
    for (size_t i = 0; i < std::size(script); ++i) {
        SCOPED_TRACE(i);
        const Step& step = script[i];
        if (step.action == A::Type)
            host.SetScaleType(static_cast<scale::ScaleType>(step.value));
        else
            host.SetScaleSteps(step.value);
        EXPECT_EQ(host.scaleSteps, step.scaleSteps);
        EXPECT_EQ(host.requestedScaleSteps, step.requested);
        EXPECT_EQ(host.scaleNotes.size(), step.scaleSteps);
        EXPECT_EQ(host.chordOrder.size(), step.scaleSteps);
        EXPECT_EQ(host.scaleChords.size(), step.scaleSteps);
    }
}

TEST(ScaleHost, EveryScaleBuildsSortedTablesOfItsSize) {
    scale::ScaleHost host(nullptr);
    // The host still holds its initial request of 12, which no scale exceeds, so each scale is
    // built with all its degrees.
    for (uint32_t type = 0; type < scale::kScaleTypeCount; ++type) {
        SCOPED_TRACE(type);
        host.SetScaleType(static_cast<scale::ScaleType>(type));
        const uint64_t size = host.GetCurrentScaleSize();
        EXPECT_EQ(host.scaleSteps, size);
        ASSERT_EQ(host.scaleNotes.size(), size);
        EXPECT_TRUE(std::is_sorted(host.scaleNotes.begin(), host.scaleNotes.end()));
        EXPECT_EQ(host.scaleNotes.front(), 0);
        EXPECT_LE(host.scaleNotes.back(), 11);
        // With all degrees chosen the order is 0, 1, 2 and so on, although the chord priorities
        // are not: the chosen degrees are put back in rising order.
        for (size_t i = 0; i < size; ++i)
            EXPECT_EQ(host.chordOrder[i], static_cast<int32_t>(i));
        for (size_t i = 1; i < size; ++i)
            EXPECT_LT(host.scaleChords[i - 1].Key, host.scaleChords[i].Key);
    }
}

TEST(ScaleHost, KeyMovesNotesAndChordsWithoutRebuildAndReportsEveryTime) {
    RecordingListener listener;
    scale::ScaleHost host(&listener);
    host.SetScaleType(scale::ScaleTypeDorian);
    const std::vector<int32_t> notesInC = notesOf(host, 14);
    // A copy from before the key change. Finding the table equal to it afterwards shows that the
    // key is added on reading and not stored in the chords.
    const std::vector<scale::Chord> tables = host.scaleChords;
    listener.reports.clear();

    host.SetKeyType(scale::KeyTypeF);
    host.SetKeyType(scale::KeyTypeF);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"key", "key"}));
    EXPECT_EQ(host.scaleChords, tables);
    const std::vector<int32_t> notesInF = notesOf(host, 14);
    for (size_t i = 0; i < notesInC.size(); ++i)
        EXPECT_EQ(notesInF[i], notesInC[i] + 5);
    for (int32_t i = 0; i < 14; ++i) {
        scale::Chord chord = host.GetSorvikChord(i, 2);
        host.SetKeyType(scale::KeyTypeC);
        const scale::Chord inC = host.GetSorvikChord(i, 2);
        // Back to F before the checks, since the next pass reads its first chord in whatever key
        // is set.
        host.SetKeyType(scale::KeyTypeF);
        ASSERT_EQ(chord.Count, inC.Count);
        EXPECT_EQ(chord.Key, inC.Key + 5);
        for (int32_t k = 0; k < chord.Count; ++k)
            EXPECT_EQ(chord.Notes[k], inC.Notes[k] + 5);
    }
}

TEST(ScaleHost, RagaDroneKeepsItsRegisterButFollowsTheKey) {
    scale::ScaleHost host(nullptr);
    host.SetScaleType(scale::ScaleTypeRagaBhairav);
    // Only the melody note follows step and octave: 0 here, 24 for index 7 in octave 1, while 36,
    // 43 and 52 stay put.
    EXPECT_TRUE(chordIs(host.GetSorvikChord(0, 0), {0, 36, 43, 52}, 0));
    EXPECT_TRUE(chordIs(host.GetSorvikChord(7, 1), {24, 36, 43, 52}, 24));
    // Key D adds 2 to drone and melody alike, giving 38, 45, 54. Step 0 in octave 3 is 36 + 2 =
    // 38, already in the drone, so three notes are left.
    host.SetKeyType(scale::KeyTypeD);
    EXPECT_TRUE(chordIs(host.GetSorvikChord(7, 1), {26, 38, 45, 54}, 26));
    // A melody note that reaches the drone merges with it.
    EXPECT_TRUE(chordIs(host.GetSorvikChord(0, 3), {38, 45, 54}, 38));
}

TEST(ScaleHost, SettersStoreAndReportAfterUpdating) {
    RecordingListener listener;
    scale::ScaleHost host(&listener);
    // The pointer can be set only now, so the constructor's report was recorded with size 0; both
    // lists are cleared to drop it.
    listener.host = &host;
    listener.reports.clear();
    listener.tableSizes.clear();

    host.SetScaleType(scale::ScaleTypeMajorPentatonic);
    host.SetKeyType(scale::KeyTypeA);
    host.SetOctavePosition(-2);
    host.SetOctaveRange(4);
    host.SetScaleSteps(2);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"type", "key", "position", "range", "steps"}));
    // The first 5 and the final 2 are already the new sizes, so the tables were rebuilt before the
    // listener was called.
    EXPECT_EQ(listener.tableSizes, (std::vector<size_t>{5, 5, 5, 5, 2}));
    EXPECT_EQ(host.keyType, scale::KeyTypeA);
    EXPECT_EQ(host.octavePosition, -2);
    EXPECT_EQ(host.octaveRange, 4u);
    EXPECT_EQ(host.chordMode, 1u);
}

TEST(ScaleHost, WorksWithoutAListener) {
    scale::ScaleHost host(nullptr);
    host.SetScaleType(scale::ScaleTypeHarmonicMinor);
    host.SetKeyType(scale::KeyTypeE);
    host.SetOctavePosition(6);
    host.SetOctaveRange(3);
    host.SetScaleSteps(5);
    // Priority picks degrees 0, 4, 5, 2, 3 of the seven, which sorted give 0, 3, 5, 7, 8. Index 5
    // then starts the next octave: 12 + 4 for key E is 16.
    EXPECT_EQ(host.scaleNotes, (std::vector<int32_t>{0, 3, 5, 7, 8}));
    EXPECT_EQ(host.GetNote(5, 0), 16);
    EXPECT_EQ(host.octavePosition, 6);
    EXPECT_EQ(host.octaveRange, 3u);
}

TEST(ScaleHost, OutOfRangeTypeAndKeyAreClampedBeforeUse) {
    struct Case {
        uint32_t type;
        uint32_t key;
        scale::ScaleType expectedType;
        scale::KeyType expectedKey;
    };
    // Covers one past the end, far past it, below zero and the last valid pair. The values cast
    // from -1 and -7 must land on the first entry, so they count as negative, not as huge unsigned
    // numbers.
    const Case cases[] = {
        {51, 12, scale::ScaleTypeUlmarMinor8, scale::KeyTypeB},
        {1000000, 4000, scale::ScaleTypeUlmarMinor8, scale::KeyTypeB},
        {static_cast<uint32_t>(-1), static_cast<uint32_t>(-7), scale::ScaleTypeChromatic, scale::KeyTypeC},
        {50, 11, scale::ScaleTypeUlmarMinor8, scale::KeyTypeB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        scale::ScaleHost host(nullptr);
        host.SetScaleType(static_cast<scale::ScaleType>(c.type));
        host.SetKeyType(static_cast<scale::KeyType>(c.key));
        EXPECT_EQ(host.scaleType, c.expectedType);
        EXPECT_EQ(host.keyType, c.expectedKey);
        EXPECT_EQ(host.scaleNotes.size(), host.GetCurrentScaleSize());
        // Degree 0 is 0 in every scale, so the first note is the clamped key itself.
        EXPECT_EQ(host.GetNote(0, 0), static_cast<int32_t>(c.expectedKey));
    }
}

} // namespace
