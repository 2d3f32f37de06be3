/*
 * Checks the chord-set table, the scales that play it and the host's chord pad against one list of
 * expected chords. The list runs set by set, the table under test chord by chord, so each table
 * lookup swaps the two indexes. The scale tests expect a set's notes in table order, while the pad
 * test expects them transposed and in ascending order. Each test builds the host or scales it
 * needs, so none depends on another having run.
 */
#include "ChordExpect.h"

#include "scale/ScaleHost.h"
#include "scale/ScaledChordSoundDataUlmarChord.h"
#include "scale/UlmarChordScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SetChord {
    std::string name;
    std::vector<int> offsets;
};

// The position in the list is the set number of the table, and scaleType is the index of the scale
// that plays the set: 35 plus the position, so "Minor 3" at position 10 has type 45.
struct ChordSet {
    std::string name;
    uint32_t scaleType;
    std::vector<SetChord> chords; // chord 0 to 6
};

const std::vector<ChordSet> kChordSets = {
    {"Major 1",
     35,
     {{"CMaj9", {-12, 4, 7, 11, 14}},
      {"B7#9", {-13, 3, 6, 9, 14}},
      {"EMaj9", {-8, 3, 6, 8, 11}},
      {"DMaj9", {-10, 6, 9, 13, 16}},
      {"CMaj9", {-12, 7, 11, 14, 16}},
      {"F9b5", {-7, 9, 11, 15, 19}},
      {"Bm7/E", {-8, 11, 9, 14, 18}}}},
    {"Major 2",
     36,
     {{"CMaj9", {-12, 11, 14, 16, 7}},
      {"Bm7", {-13, 11, 14, 9}},
      {"Am9", {-15, 12, 16, 7, 11}},
      {"GMaj9", {-17, 11, 14, 18, 9}},
      {"CMaj9", {-12, 14, 16, 19, 11}},
      {"Baug7", {-13, 15, 18, 21, 11}},
      {"Bm7/E", {-8, 11, 14, 6, 21}}}},
    {"Major 3",
     37,
     {{"CMaj9", {-12, 4, 7, 11, 14}},
      {"Dadd9", {-10, 4, 6, 9, 14}},
      {"Bm7/E", {-8, 6, 9, 11, 14}},
      {"E7/Ab", {-16, 4, 8, 11, 14}},
      {"A7sus4", {-15, 4, 7, 9, 14}},
      {"Bm711", {-13, 4, 6, 9, 14}},
      {"EMaj9", {-8, 6, 8, 11, 15}}}},
    {"Major 4",
     38,
     {{"CMaj9", {-12, 11, 14, 16, 19}},
      {"Cm7/F", {-7, 10, 12, 15, 19}},
      {"BbMaj9", {-14, 9, 12, 14, 17}},
      {"Bbm7/Eb", {-9, 8, 10, 13, 17}},
      {"AbMaj9", {-4, 10, 12, 15, 19}},
      {"Dm7/G", {-5, 12, 14, 17, 21}},
      {"GbMaj9", {-6, 13, 17, 20, 22}}}},
    {"Major 5",
     39,
     {{"Am7", {-3, 7, 12, 16}},
      {"C7/G", {-5, 10, 12, 16}},
      {"FMaj7", {-7, 9, 12, 16}},
      {"C/E", {-8, 4, 7, 12}},
      {"D7", {-10, 6, 9, 12}},
      {"F/G", {-5, 5, 9, 12}},
      {"C", {-12, 4, 7, 12}}}},
    {"Major 6",
     40,
     {{"C", {-12, 7, 12, 16}},
      {"D", {-10, 6, 9, 14}},
      {"G", {-5, 7, 11, 14}},
      {"E7b9", {-8, 8, 11, 17}},
      {"Am7", {-3, 7, 12, 16}},
      {"C7sus4", {-12, 7, 10, 17}},
      {"F", {-7, 9, 12, 17}}}},
    {"Major 7",
     41,
     {{"C", {-12, 0, 7, 16}},
      {"G", {-5, 7, 11, 14}},
      {"Am", {-3, 9, 12, 16}},
      {"Em", {-8, 7, 11, 16}},
      {"F", {-7, 9, 12, 17}},
      {"Am/E", {-8, 9, 12, 16}},
      {"Dm7", {-10, 9, 12, 17}}}},
    {"Major 8",
     42,
     {{"C", {-12, 4}},
      {"D", {-10, 6}},
      {"Em", {-8, 7}},
      {"Gbdim", {-6, 9}},
      {"G", {-5, 11}},
      {"A", {-3, 13}},
      {"Bm", {-1, 14}}}},
    {"Minor 1",
     43,
     {{"Cm9", {-12, 2, 3, 7, 10}},
      {"BbMaj9", {-2, 0, 2, 5, 9}},
      {"AbMaj9", {-4, 0, 3, 7, 10}},
      {"Cm7/F", {-7, 0, 3, 7, 10}},
      {"G7#9", {-5, -1, 2, 5, 10}},
      {"G7b9", {-5, -1, 3, 5, 8}},
      {"CMaj9", {-12, -1, 2, 4, 7}}}},
    {"Minor 2",
     44,
     {{"Cm7", {-12, 3, 7, 10, 12}},
      {"D7", {-10, 2, 6, 9, 12}},
      {"Gm7", {-17, 5, 7, 10, 14}},
      {"Gb7", {-18, 4, 6, 10, 13}},
      {"Fm7", {-19, 3, 5, 8, 12}},
      {"Bb7", {-14, 5, 8, 10, 14}},
      {"EbMaj7", {-9, 3, 7, 10, 14}}}},
    {"Minor 3",
     45,
     {{"Cm7", {-12, 7, 10, 12, 15}},
      {"D7", {-10, 6, 9, 12, 14}},
      {"EbMaj9", {-9, 5, 7, 10, 14}},
      {"F6", {-7, 5, 9, 12, 14}},
      {"Gsus47", {-5, 5, 7, 12, 14}},
      {"Gm7", {-5, 5, 7, 10, 14}},
      {"Gaug7/B", {-13, 5, 8, 11, 15}}}},
    {"Minor 4",
     46,
     {{"Cm9", {-12, 3, 7, 10, 14}},
      {"F913", {-7, 3, 7, 9, 14}},
      {"BbMaj9", {-14, 2, 5, 9, 12}},
      {"Gm7", {-5, 2, 5, 7, 10}},
      {"Dm7", {-10, 2, 5, 9, 12}},
      {"Fm9", {-7, 3, 7, 8, 12}},
      {"EbMaj9", {-9, 5, 7, 10, 14}}}},
    {"Minor 5",
     47,
     {{"Fm7", {-7, 0, 3, 5, 8}},
      {"Bb7", {-14, 2, 5, 8, 10}},
      {"EbMaj7", {-9, -2, 2, 7, 10}},
      {"AbMaj7", {-4, 3, 7, 8, 12}},
      {"D7b9", {-10, 6, 0, 3, 12}},
      {"G7", {-5, -1, 2, 11, 5}},
      {"Cm7", {-12, -5, 3, 10, 12}}}},
    {"Minor 6",
     48,
     {{"Cm7", {-12, 7, 10, 15}},
      {"Eb", {-9, 7, 10, 15}},
      {"AbMaj7", {-4, 7, 12, 15}},
      {"F7", {-7, 9, 12, 15}},
      {"Ab/Bb", {-2, 8, 12, 15}},
      {"Baug", {-1, 7, 11, 15}},
      {"Bb/C", {-12, 5, 10, 14}}}},
    {"Minor 7",
     49,
     {{"Cm7", {-12, 7, 10, 15}},
      {"Fm7", {-7, 8, 12, 15}},
      {"Bbm7", {-2, 5, 8, 13}},
      {"Ebm7", {-9, 6, 10, 13}},
      {"Ab7", {-4, 3, 6, 12}},
      {"DbMaj7", {-11, 5, 8, 12}},
      {"GbMaj7", {-6, 1, 5, 10}}}},
    {"Minor 8",
     50,
     {{"Cm", {-12, 3}},
      {"Dm", {-10, 5}},
      {"Em", {-8, 7}},
      {"F", {-7, 9}},
      {"Gm", {-5, 10}},
      {"Am", {-3, 12}},
      {"B", {-2, 14}}}},
};

const chord::ScaledChordSoundDataUlmarChord& table() {
    return chord::ScaledChordSoundDataUlmarChord::Shared();
}

TEST(ChordSetTable, HoldsSevenNamedChordsForEachOfSixteenSets) {
    // Checked with ASSERT, which leaves the test on failure, because the loops below index both
    // sides by these sizes.
    ASSERT_EQ(table().GetNumChords(), 7u);
    ASSERT_EQ(table().GetNumSets(), kChordSets.size());
    for (uint64_t i = 0; i < 7; ++i) {
        const auto row = table().GetChordRow(i);
        ASSERT_EQ(row.size(), kChordSets.size());
        for (size_t s = 0; s < kChordSets.size(); ++s) {
            SCOPED_TRACE(testing::Message() << kChordSets[s].name << " chord " << i);
            const SetChord& expected = kChordSets[s].chords[i];
            EXPECT_EQ(std::string(row[s].name), expected.name);
            ASSERT_EQ(row[s].offsetCount, expected.offsets.size());
            // The count was asserted first, so this range stays inside the array; it also widens
            // the 8-bit offsets to int for the comparison.
            EXPECT_EQ(std::vector<int>(row[s].offsets, row[s].offsets + row[s].offsetCount),
                      expected.offsets);
        }
    }
    EXPECT_TRUE(table().GetChordRow(7).empty());
}

TEST(ChordSetTable, SetNamesAndOutOfRangeIndex) {
    for (size_t s = 0; s < kChordSets.size(); ++s)
        EXPECT_EQ(table().GetSetName(s), kChordSets[s].name);
    // 16 is the first index past the last set, and the largest value shows that the range check
    // does not wrap.
    EXPECT_EQ(table().GetSetName(16), "");
    EXPECT_EQ(table().GetSetName(UINT64_MAX), "");
}

TEST(ChordSetScale, PlaysItsSetInTableOrderRootedOnTheScaleNotes) {
    const scale::ScaleHost host(nullptr);
    for (const ChordSet& set : kChordSets) {
        SCOPED_TRACE(set.name);
        const scale::ScaleConcept& scaleObject = *host.scales[set.scaleType];
        // The chord size is that of the first chord and need not hold for the others: "Major 2"
        // answers 5 while its chord 1, "Bm7", has 4 notes.
        EXPECT_EQ(scaleObject.GetChordSize(), set.chords[0].offsets.size());
        for (int32_t degree = 0; degree < 7; ++degree) {
            SCOPED_TRACE(degree);
            // The expected root is the scale's own note for the degree, not the lowest note:
            // degree 2 of "Major 4" has bass -14 and root 4.
            EXPECT_TRUE(chordIs(scaleObject.GetSorvikChord(degree), set.chords[degree].offsets,
                                scaleObject.GetNote(degree)));
        }
        // No note of a chord-set chord is marked as a drone.
        for (uint8_t flag : scaleObject.GetSorvikDrone())
            EXPECT_EQ(flag, 0);
    }
}

TEST(ChordSetScale, WorkedExamples) {
    const scale::UlmarMajor1Scale major1;
    EXPECT_TRUE(chordIs(major1.GetSorvikChord(0), {-12, 4, 7, 11, 14}, 0));
    // The 11 before the 9 shows that the scale leaves the notes in playing order; the sorted form
    // appears in the host's answers.
    EXPECT_TRUE(chordIs(major1.GetSorvikChord(6), {-8, 11, 9, 14, 18}, 11));
    EXPECT_TRUE(chordIs(scale::UlmarMinor8Scale().GetSorvikChord(6), {-2, 14}, 10));
    EXPECT_EQ(scale::UlmarMajor8Scale().GetChordSize(), 2u);
    EXPECT_EQ(scale::UlmarMajor5Scale().GetChordSize(), 4u);
    EXPECT_EQ(scale::UlmarMinor5Scale().GetChordSize(), 5u);
    EXPECT_EQ(scale::UlmarMinor7Scale().GetChordSize(), 4u);
}

TEST(ChordSetScale, ChordPadTransposesBySetOrderKeyAndOctave) {
    scale::ScaleHost host(nullptr);
    host.SetScaleType(scale::ScaleTypeUlmarMajor1);
    // Pad 1 plays chord 1 unchanged, since key C and octave 0 add nothing. Pad 8 is 7 + 1, so the
    // same chord comes back with 12 added to each note and to the root: -13 becomes -1 and root 2
    // becomes 14.
    EXPECT_TRUE(chordIs(host.GetSorvikChord(1, 0), {-13, 3, 6, 9, 14}, 2));
    // Index past the set wraps into the next octave.
    EXPECT_TRUE(chordIs(host.GetSorvikChord(8, 0), {-1, 15, 18, 21, 26}, 14));
    host.SetKeyType(scale::KeyTypeD);
    // Key D adds 2 and octave 1 adds 12. Chord 6, {-8, 11, 9, 14, 18}, becomes {6, 25, 23, 28,
    // 32}, which is expected in sorted order, and root 11 becomes 25.
    EXPECT_TRUE(chordIs(host.GetSorvikChord(6, 1), {6, 23, 25, 28, 32}, 25));

    // With three steps the pads repeat the set's first three chords, one octave higher each group.
    host.SetKeyType(scale::KeyTypeC);
    host.SetScaleType(scale::ScaleTypeUlmarMinor3);
    host.SetScaleSteps(3);
    // The order matches the chord priority list of the chord-set scales. The minor scale's note
    // priority begins 0, 4, 6 and would pick other chords.
    EXPECT_EQ(host.chordOrder, (std::vector<int32_t>{0, 1, 2}));
    for (int32_t pad = 0; pad < 9; ++pad) {
        SCOPED_TRACE(pad);
        // Pad 7 is chord 1 in group 2, so each note rises by 24: {-10, 6, 9, 12, 14} becomes {14,
        // 30, 33, 36, 38}, and root 2 becomes 26.
        std::vector<int> expected;
        for (int offset : kChordSets[10].chords[pad % 3].offsets)
            expected.push_back(offset + 12 * (pad / 3));
        // The host's notes come back ascending, so the expected ones must be too. The three chords
        // used here already are; the sort keeps the loop right for sets whose table order is not.
        std::sort(expected.begin(), expected.end());
        const int root = scale::UlmarMinor3Scale().GetNote(pad % 3) + 12 * (pad / 3);
        EXPECT_TRUE(chordIs(host.GetSorvikChord(pad, 0), expected, root));
    }
}

} // namespace
