/*
 * Compares the scale objects of a ScaleHost, and the names from ScaleName, with a table written
 * out by hand. A row is found by the numeric value of its scale type, so rows must stand in enum
 * order and a new type needs a row at its own position. The scale objects are asked directly,
 * which keeps key, octave and step count out of the comparison. A second test covers names for
 * values outside the enums.
 */
#include "scale/ScaleConcept.h"
#include "scale/ScaleHost.h"
#include "scale/ScaleName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What one scale must return. Both priority lists hold degree indexes, not semitones; each starts
// with 0 and names every degree of the scale once, so their length equals size.
struct ScaleRow {
    const char* name;
    uint64_t size;
    // Semitones above the root by degree, rising from 0 and staying below 12.
    std::vector<int32_t> notes;
    // Which degrees are kept first when fewer steps are wanted. Dorian starts with 0, 4, 6, so
    // three steps would keep the semitones 0, 7 and 10.
    std::vector<int32_t> notePriority;
    // The same for chords, and often different: Dorian starts with 0, 3, 4 here, which are the
    // semitones 0, 5 and 7.
    std::vector<int32_t> chordPriority;
};

// Indexed by scale type.
const std::vector<ScaleRow> kScaleTable = {
    {"Chromatic",
     12,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
     {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5},
     {0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5}},
    {"Ionian", 7, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 3, 4, 5, 2, 1, 6}},
    {"Dorian", 7, {0, 2, 3, 5, 7, 9, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 3, 4, 6, 2, 1, 5}},
    {"Phrygian", 7, {0, 1, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 3, 6, 2, 1, 5, 4}},
    {"Lydian", 7, {0, 2, 4, 6, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 4, 5, 2, 1, 6, 3}},
    {"Mixolydian", 7, {0, 2, 4, 5, 7, 9, 10}, {0, 4, 6, 2, 1, 5, 3}, {0, 3, 4, 6, 1, 5, 2}},
    {"Aeolian", 7, {0, 2, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 3, 4, 6, 2, 5, 1}},
    {"Locrian", 7, {0, 1, 3, 5, 6, 8, 10}, {0, 2, 4, 6, 3, 1, 5}, {0, 3, 2, 4, 6, 1, 5}},
    {"minor Harmo", 7, {0, 2, 3, 5, 7, 8, 11}, {0, 4, 5, 2, 3, 1, 6}, {0, 3, 4, 5, 2, 1, 6}},
    {"minor Melod", 7, {0, 2, 3, 5, 7, 9, 11}, {0, 4, 5, 2, 3, 1, 6}, {0, 3, 4, 5, 2, 1, 6}},
    {"Major Blues", 6, {0, 2, 3, 4, 7, 9}, {0, 4, 5, 3, 1, 2}, {0, 2, 4, 5, 1, 3}},
    {"minor Blues", 6, {0, 3, 5, 6, 7, 10}, {0, 4, 5, 1, 2, 3}, {0, 3, 4, 5, 1, 2}},
    {"Diminish", 8, {0, 2, 3, 5, 6, 8, 9, 11}, {0, 2, 4, 6, 1, 3, 5, 7}, {0, 2, 4, 6, 1, 3, 5, 7}},
    {"Com.Dim", 8, {0, 1, 3, 4, 6, 7, 9, 10}, {0, 2, 4, 6, 1, 3, 5, 7}, {0, 2, 4, 6, 1, 3, 5, 7}},
    {"Major Penta", 5, {0, 2, 4, 7, 9}, {0, 3, 4, 2, 1}, {0, 3, 4, 2, 1}},
    {"minor Penta", 5, {0, 3, 5, 7, 10}, {0, 3, 4, 1, 2}, {0, 3, 4, 1, 2}},
    {"Raga 1", 7, {0, 1, 4, 5, 7, 8, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 4, 5, 2, 1, 6, 3}},
    {"Raga 2", 7, {0, 1, 4, 6, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 4, 5, 2, 1, 6, 3}},
    {"Raga 3", 7, {0, 1, 3, 6, 7, 8, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 4, 5, 2, 1, 6, 3}},
    {"Arabic", 7, {0, 2, 4, 5, 6, 8, 10}, {0, 4, 6, 2, 1, 5, 3}, {0, 4, 6, 2, 1, 5, 3}},
    {"Spanish", 8, {0, 1, 3, 4, 5, 7, 8, 10}, {0, 5, 7, 2, 4, 1, 6, 3}, {0, 4, 5, 7, 2, 1, 6, 3}},
    {"Gypsy", 7, {0, 2, 3, 6, 7, 8, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 3, 4, 5, 1, 2, 6}},
    {"Egyptian", 5, {0, 2, 5, 7, 10}, {0, 3, 4, 2, 1}, {0, 2, 3, 4, 1}},
    {"Hawaiian", 5, {0, 2, 3, 7, 9}, {0, 3, 4, 2, 1}, {0, 3, 4, 2, 1}},
    {"Bali Pelog", 5, {0, 1, 3, 7, 8}, {0, 3, 4, 2, 1}, {0, 3, 4, 2, 1}},
    {"Japanese", 5, {0, 1, 5, 7, 8}, {0, 3, 4, 2, 1}, {0, 3, 4, 2, 1}},
    {"Ryukyu", 5, {0, 4, 5, 7, 11}, {0, 3, 4, 1, 2}, {0, 2, 3, 4, 1}},
    {"Chinese", 5, {0, 4, 6, 7, 11}, {0, 3, 4, 1, 2}, {0, 3, 4, 1, 2}},
    {"Bass Line", 3, {0, 7, 10}, {0, 1, 2}, {0, 1, 2}},
    {"Wholetone", 6, {0, 2, 4, 6, 8, 10}, {0, 2, 4, 5, 1, 3}, {0, 2, 4, 5, 1, 3}},
    {"minor 3rd", 4, {0, 3, 6, 9}, {0, 1, 2, 3}, {0, 1, 2, 3}},
    {"Major 3rd", 3, {0, 4, 8}, {0, 1, 2}, {0, 1, 2}},
    {"4th", 3, {0, 5, 10}, {0, 1, 2}, {0, 1, 2}},
    {"5th", 2, {0, 7}, {0, 1}, {0, 1}},
    {"Octave", 1, {0}, {0}, {0}},
    {"Ulmar Major1", 7, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Major2", 7, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Major3", 7, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Major4", 7, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Major5", 7, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Major6", 7, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Major7", 7, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Major8", 7, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 2, 1, 6, 3}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Minor1", 7, {0, 2, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Minor2", 7, {0, 2, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Minor3", 7, {0, 2, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Minor4", 7, {0, 2, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Minor5", 7, {0, 2, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Minor6", 7, {0, 2, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Minor7", 7, {0, 2, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 1, 2, 3, 4, 5, 6}},
    {"Ulmar Minor8", 7, {0, 2, 3, 5, 7, 8, 10}, {0, 4, 6, 2, 3, 1, 5}, {0, 1, 2, 3, 4, 5, 6}},
};

// std::span has no equality operator, so the row is copied into a vector that EXPECT_EQ can
// compare and print. An empty span gives an empty vector.
std::vector<int32_t> toVector(std::span<const int32_t> row) {
    return {row.begin(), row.end()};
}

TEST(ScaleTable, EveryScaleHasItsNameSizeNotesAndPriorityOrders) {
    const scale::ScaleHost host(nullptr);
    // An ASSERT, because the loop indexes the table by type and would read past its end if a row
    // were missing.
    ASSERT_EQ(kScaleTable.size(), scale::kScaleTypeCount);
    for (uint32_t type = 0; type < scale::kScaleTypeCount; ++type) {
        // All types share the same assertion lines, so the trace is what tells which type a
        // failure belongs to.
        SCOPED_TRACE(type);
        const ScaleRow& row = kScaleTable[type];
        // Only a reference: the object is reached through the host, which lives until the end of
        // the test.
        const scale::ScaleConcept& scaleObject = *host.scales[type];
        EXPECT_STREQ(scale::ScaleName::GetScaleNameLong(static_cast<scale::ScaleType>(type)), row.name);
        EXPECT_EQ(scaleObject.GetScaleSize(), row.size);
        std::vector<int32_t> notes;
        // Covers one octave, degrees 0 to size - 1. The size comes from the row, so a wrong
        // GetScaleSize shows up as its own failure and does not change how many notes are read.
        for (int32_t degree = 0; degree < static_cast<int32_t>(row.size); ++degree)
            notes.push_back(scaleObject.GetNote(degree));
        EXPECT_EQ(notes, row.notes);
        EXPECT_EQ(toVector(scaleObject.GetPriorityOrder()), row.notePriority);
        EXPECT_EQ(toVector(scaleObject.GetChordPriorityOrder()), row.chordPriority);
        // Types before ScaleTypeUlmarMajor1 have chords of exactly four notes. From that type on
        // the size is left open and only the comparison with the drone below applies.
        if (type < scale::ScaleTypeUlmarMajor1) {
            EXPECT_EQ(scaleObject.GetChordSize(), 4u);
        }
        // The drone needs at least as many entries as the chord has notes, so that an index valid
        // for the chord is valid in the drone too.
        EXPECT_GE(scaleObject.GetSorvikDrone().size(), scaleObject.GetChordSize());
    }
}

TEST(ScaleName, NamesClampOutOfRangeValuesToTheNearestEnd) {
    struct Case {
        // Signed, so that a case can lie below the first enum value.
        int32_t value;
        const char* key;
        const char* scale;
    };
    // One number is used both as key and as scale, and the two ranges end at different places: 12
    // is past the last key and gives B, yet is still the valid scale Diminish. Scales clamp only
    // above 50, so 51 and 1000 repeat the last name, and -1 gives the first of both.
    const Case cases[] = {
        {0, "C", "Chromatic"},       {-1, "C", "Chromatic"},    {1, "C#", "Ionian"},
        {11, "B", "minor Blues"},        {12, "B", "Diminish"},  {30, "B", "minor 3rd"},
        {31, "B", "Major 3rd"},      {50, "B", "Ulmar Minor8"}, {51, "B", "Ulmar Minor8"},
        {1000, "B", "Ulmar Minor8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(scale::ScaleName::GetKeyName(static_cast<scale::KeyType>(c.value)), c.key);
        EXPECT_STREQ(scale::ScaleName::GetScaleNameLong(static_cast<scale::ScaleType>(c.value)), c.scale);
    }
    // Indexed by key type, in semitones above C. The loop runs to kKeyTypeCount, so a further key
    // would need a name here.
    const char* keys[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (uint32_t key = 0; key < scale::kKeyTypeCount; ++key)
        EXPECT_STREQ(scale::ScaleName::GetKeyName(static_cast<scale::KeyType>(key)), keys[key]);
}

} // namespace
