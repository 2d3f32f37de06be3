/*
 * Checks the effect names and knob captions that two libraries offer, using one table of 26 user
 * types as the expected result for both. SXCadrixFxLibrary is asked through static calls, while
 * CommonFxLibrary presents the same list as a sample library with a single category. The two
 * differ on bad requests: the first answers "invalid", the second an empty string or the nearest
 * entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/CommonFxLibrary.h"
#include "effects/SXCadrixFxLibrary.h"

namespace {

struct UserType {
    int id;
    const char* name;
    const char* edit1;
    const char* edit2;
};

// The ids run from 0 without gaps and double as list indexes, so a row may be added at the end but
// not moved alone. An empty caption means that the knob has no label, as with the second knob of
// Tube Drive.
constexpr UserType kUserTypes[] = {
    {0, "Bypass", "", ""},
    {1, "Peak EQ", "FREQ", "GAIN"},
    {2, "2Band EQ", "LOW GAIN", "HIGH GAIN"},
    {3, "LPF", "CUTOFF", "RESONANCE"},
    {4, "HPF", "CUTOFF", "RESONANCE"},
    {5, "BPF", "CUTOFF", "RESONANCE"},
    {6, "Comb Filter", "FREQ", "FEEDBACK"},
    {7, "Compressor", "SENS", "ATTACK"},
    {8, "Tube Drive", "TUBE GAIN", ""},
    {9, "Distortion", "GAIN", "LEVEL"},
    {10, "Decimator", "FREQ", "BALANCE"},
    {11, "Ring Mod", "FREQ", "BALANCE"},
    {12, "Talk Mod", "FORMANT", "OFFSET"},
    {13, "Cho/Flg", "SPEED", "DEPTH"},
    {14, "Ensemble", "DEPTH", "SPREAD"},
    {15, "Phaser", "FREQ", "DEPTH"},
    {16, "Auto Pan", "FREQ", "DEPTH"},
    {17, "Tremolo", "FREQ", "DEPTH"},
    {18, "Pump", "FREQ", "ATTACK"},
    {19, "Slicer", "FREQ", "HOLDTIME"},
    {20, "GrainShift", "SPEED", "BALANCE"},
    {21, "Short Delay", "TIME", "DEPTH"},
    {22, "BPM Delay", "TIME", "DEPTH"},
    {23, "Room Reverb", "TIME", "LEVEL"},
    {24, "Hall Reverb", "TIME", "LEVEL"},
    {25, "Gate Reverb", "TIME", "LEVEL"},
};

} // namespace

TEST(EffectNameLibrary, ListsEveryUserTypeWithItsKnobCaptions) {
    const auto names = SXCadrixFxLibrary::getAllEffectNames();
    ASSERT_EQ(int(names.size()), SXCadrixFxLibrary::numEffects());
    // Both size checks are assertions because the loop then indexes names by id without a bounds
    // check.
    ASSERT_EQ(std::size(kUserTypes), names.size());
    for (const auto& t : kUserTypes) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(names[size_t(t.id)], t.name);
        EXPECT_EQ(SXCadrixFxLibrary::getEffectName(unsigned(t.id)), t.name);
        EXPECT_EQ(SXCadrixFxLibrary::getEffectParameterName(unsigned(t.id), 0), t.edit1);
        EXPECT_EQ(SXCadrixFxLibrary::getEffectParameterName(unsigned(t.id), 1), t.edit2);
    }
}

// 26 is the first id past the end and ~0ul the largest possible one. The parameter calls test each
// argument alone: a valid effect with a third knob, then a first knob on an unknown effect.
TEST(EffectNameLibrary, OutOfRangeRequestsAreInvalid) {
    EXPECT_EQ(SXCadrixFxLibrary::getEffectName(26), "invalid");
    EXPECT_EQ(SXCadrixFxLibrary::getEffectName(~0ul), "invalid");
    EXPECT_EQ(SXCadrixFxLibrary::getEffectParameterName(3, 2), "invalid");
    EXPECT_EQ(SXCadrixFxLibrary::getEffectParameterName(26, 0), "invalid");
}

TEST(CommonFxLibrary, ListsTheUserTypesAsOneFlatSection) {
    velmar::pelk::CommonFxLibrary library;
    // Calls go through the base reference, as a caller that knows just the SampleLibrary interface
    // would make them.
    velmar::pelk::SampleLibrary& list = library;
    EXPECT_FALSE(list.import("/nonexistent"));
    EXPECT_EQ(list.numberOfSamples(), 26);
    EXPECT_EQ(list.numberOfSampleCategories(), 1);
    // The category argument makes no difference to the count, even for a negative or unknown
    // category.
    for (int category : {-1, 0, 1, 7})
        EXPECT_EQ(list.numberOfSamples(category), 26) << category;
    for (const auto& t : kUserTypes) {
        EXPECT_EQ(list.getSampleName(t.id), t.name);
        EXPECT_EQ(list.getSampleCategory(t.id), 1);
        EXPECT_EQ(list.getSampleNumber(t.id), t.id);
        EXPECT_EQ(list.getIndexForSample(t.id), t.id);
        EXPECT_EQ(list.getSampleInfo(t.id, 0), t.edit1);
        EXPECT_EQ(list.getSampleInfo(t.id, 1), t.edit2);
    }
}

TEST(CommonFxLibrary, InformationBeyondTheListFallsToItsEnds) {
    velmar::pelk::CommonFxLibrary library;
    // An index past either end is held to the nearest row: 30 reads row 25, Gate Reverb, and -4
    // reads row 0, Bypass, whose captions are empty anyway. A knob number other than 0 or 1 gives
    // an empty text.
    const struct {
        int index;
        int which;
        const char* text;
    } cases[] = {
        {30, 0, "TIME"}, {30, 1, "LEVEL"}, {25, 2, ""}, {1, -1, ""}, {-4, 0, ""}, {-4, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(library.getSampleInfo(c.index, c.which), c.text) << c.index << "/" << c.which;
    // Names are not held to the ends as captions are: one step outside the list already gives an
    // empty string.
    EXPECT_EQ(library.getSampleName(26), "");
    EXPECT_EQ(library.getSampleName(-1), "");
}
