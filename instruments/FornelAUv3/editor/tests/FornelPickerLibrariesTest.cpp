// The multisound list groups the factory names by source title, the drum sets last; the
// fixed lists show the names the panel's buttons read; indexes outside a list give empty
// text.
#include <gtest/gtest.h>

#include "FornelSampleLibrary.h"
#include "FornelStringArrayLibrary.h"
#include "plugin/CParameter.h"

namespace {

// Checks both picker libraries without a fixture, since lists come from the default constructor or
// a static factory. Group sizes and index lookups are tested together because getSampleCategory
// subtracts the counts in turn. The fixed lists are partly read through QuantizeToInt, which ties
// their lengths to step counts.
TEST(FornelSampleLibrary, GroupsTheMultisoundsBySourceTitle) {
    FornelSampleLibrary library;
    EXPECT_EQ(library.numberOfSamples(), 63);
    EXPECT_EQ(library.counts(), (std::vector<int>{23, 4, 12, 5, 10, 3, 6}));
    EXPECT_EQ(library.numberOfSamples(6), 6);
    EXPECT_EQ(library.numberOfSamples(7), 0);
    for (const auto& [index, category] :
         {std::pair{0, 0}, {22, 0}, {23, 1}, {56, 5}, {57, 6}, {62, 6}, {63, 0}, {-1, 0}})
        EXPECT_EQ(library.getSampleCategory(index), category) << index;
    EXPECT_EQ(library.getSampleName(63), "");
    EXPECT_EQ(library.getSampleName(-1), "");
    EXPECT_EQ(FornelSampleLibrary().getSampleInfo(0, 0), "");
}

TEST(FornelSampleLibrary, DisplayNamesShowTheSourceTitle) {
    // The blank survives because displayName cuts the tag one character short of its end.
    EXPECT_EQ(FornelSampleLibrary::displayName("GA LEAD 1"), "GAME A: LEAD 1");
    EXPECT_EQ(FornelSampleLibrary::displayName("GF PAD"), "GAME F: PAD");
    // The "[DRUM]" ending is tested before the tag, so "GD " stays.
    EXPECT_EQ(FornelSampleLibrary::displayName("GD KIT [DRUM]"), "GD KIT [DRUM]");
    EXPECT_EQ(FornelSampleLibrary::displayName("NOISE"), "NOISE");
}

TEST(FornelStringArrayLibrary, ListsReadByTheirQuantisedValue) {
    auto bend = FornelStringArrayLibrary::bendRangeLibrary();
    EXPECT_EQ(bend->numberOfSamples(0), 13);
    // The middle of 13 steps is entry 6.
    EXPECT_EQ(bend->getSampleName(CParameter::QuantizeToInt(0.5f, 13, 0)), "+ 6");
    EXPECT_EQ(bend->getSampleName(12), "+12");
    EXPECT_EQ(bend->getSampleName(13), "");
    EXPECT_EQ(bend->getSampleCategory(5), 0);
    EXPECT_EQ(bend->numberOfSampleCategories(), 1);
    auto octave = FornelStringArrayLibrary::octaveLibrary();
    // The top value must land on the last of the four entries, index 3, not one past it.
    EXPECT_EQ(octave->getSampleName(CParameter::QuantizeToInt(1.0f, 4, 0)), "+1");
    EXPECT_EQ(FornelStringArrayLibrary::lfoWaveformLibrary()->getSampleName(4), "RANDOM");
    EXPECT_EQ(FornelStringArrayLibrary::voiceModeLibrary()->getSampleName(-1), "");
}

} // namespace
