// The Krevis effect list and the value texts of its macro parameters.
#include <gtest/gtest.h>

#include <string>

#include "KrevisFxLibrary.h"
#include "KrevisTooltipProvider.h"
#include "SXKrevisFxLibrary.h"

namespace {

TEST(KrevisFxLibrary, ListsTheNineteenEffectsWithTheirKnobNames) {
    velmar::pelk::KrevisFxLibrary list;
    EXPECT_EQ(list.numberOfSamples(), 19);
    EXPECT_EQ(list.numberOfSamples(0), 19);
    EXPECT_EQ(list.numberOfSampleCategories(), 1);
    EXPECT_FALSE(list.import("anything"));
    EXPECT_EQ(list.getSampleName(0), "Bypass");
    EXPECT_EQ(list.getSampleName(18), "Hall Reverb");
    EXPECT_EQ(list.getSampleName(19), "");
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(list.getSampleName(i), SXKrevisFxLibrary::GetEffectName(i)) << i;
        EXPECT_EQ(list.getSampleCategory(i), 1);
        EXPECT_EQ(list.getSampleNumber(i), i);
        EXPECT_EQ(list.getIndexForSample(i), i);
    }
    struct Case {
        int index, which;
        const char* info;
    };
    const Case cases[] = {{0, 0, ""}, {0, 1, ""}, {19, 0, ""}, {-1, 0, ""}, {4, 2, ""}, {4, -1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(list.getSampleInfo(c.index, c.which), c.info) << c.index << ", " << c.which;
    EXPECT_EQ(SXKrevisFxLibrary::GetNumberOfEffects(), 19);
}

// Each knob caption names what that edit value sets in the effect the entry selects (its
// id 2 for the first knob, id 3 for the second), not the catalogue's labels where those
// differ: the compressor's edits set threshold and gain, the wah's sensitivity and
// frequency, the ensemble's spread and depth, the phaser's speed and resonance, the delays'
// time and feedback, the reverbs' time and dry/wet mix.
TEST(KrevisFxLibrary, KnobCaptionsNameTheParametersTheEditsSet) {
    const char* const captions[19][2] = {
        {"", ""},
        {"Drive", "Tone"},
        {"Threshold", "Gain"},
        {"Low Gain", "High Gain"},
        {"Freq", "Gain"},
        {"Sens", "Freq"},
        {"Freq", "Balance"},
        {"Formant", "Offset"},
        {"Spread", "Depth"},
        {"Speed", "Depth"},
        {"Speed", "Resonance"},
        {"Freq", "Depth"},
        {"Freq", "Depth"},
        {"Time", "Feedback"},
        {"Time", "Feedback"},
        {"Time", "Feedback"},
        {"Time", "Dry/Wet"},
        {"Time", "Dry/Wet"},
        {"Time", "Dry/Wet"},
    };
    velmar::pelk::KrevisFxLibrary list;
    for (int i = 0; i < 19; ++i)
        for (int which = 0; which < 2; ++which)
            EXPECT_EQ(list.getSampleInfo(i, which), captions[i][which])
                << list.getSampleName(i) << " knob " << which;
}

TEST(KrevisTooltipProvider, FormatsEachMacroParameterAsItsTableSays) {
    struct Case {
        unsigned long index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {9, 1.0f, "Hall Reverb"}, {9, 0.0f, "Bypass"}, {13, 3.0f / 18.0f, "2Band EQ"},
        {40, 0.0f, "-2.00"},      {40, 0.5f, "0.00"},  {40, 1.0f, "+2.00"},
        {6, 1.0f, "127"},         {6, 0.0f, "0"},      {3, 1.0f, "100"},
        {2, 0.5f, "50"},          {1, 1.0f, "Gold"},   {1, 0.0f, "Clean"},
        {1, 0.4f, "Jazz"},        {10, 0.4f, "Pre"},   {10, 0.6f, "Post"},
        {14, 0.5f, "Post"},       {41, 0.3f, "Off"},   {41, 0.7f, "On"},
        {120, 0.5f, "64"},
    };
    for (const Case& c : cases) {
        KrevisTooltipProvider provider;
        provider.setParameter(c.index, c.value);
        EXPECT_EQ(provider.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
    // A parameter never stored reads as 0.
    KrevisTooltipProvider fresh;
    EXPECT_EQ(fresh.getTooltip(9), "Bypass");
    EXPECT_EQ(fresh.getCaption(9), "");
}

} // namespace
