// The page's texts and tables: the tooltip provider's value texts, the amp-type list and
// the control table's shape.
#include <gtest/gtest.h>

#include <set>

#include "BrenikAmpTypeLibrary.h"
#include "BrenikPageTables.h"
#include "BrenikTooltipProvider.h"

namespace {

TEST(BrenikTooltips, ValueTextsByParameter) {
    struct Case {
        unsigned long index;
        float value;
        const char* text;
    };
    // Values are normalized, so each row pins a scale or a threshold. Parameter 20 runs from -1 to
    // +1 (0.625 x 2 - 1 = +0.25) while 21 shows its value as it is; switches turn on at 0.5, and
    // parameter 1 changes text between 0.16 and 0.17.
    const Case cases[] = {
        {1, 0.16f, "VAR 1"},   {1, 0.17f, "VAR 2"},     {1, 1.0f, "VAR 2"},   {20, 0.5f, "0.00"},
        {20, 1.0f, "+1.00"},   {20, 0.0f, "-1.00"},     {20, 0.625f, "+0.25"}, {21, 0.5f, "0.50"},
        {3, 0.5f, "On"},       {14, 0.49f, "Off"},      {22, 1.0f, "On"},     {5, 1.0f, "TREVAX"},
        {5, 0.05f, "QEL TM14"}, {7, 1.0f, "127"},       {2, 0.5f, "64"},      {30, 0.0f, "0"},
        {0, 0.7f, ""},          {15, 0.7f, ""},         {18, 0.7f, ""},
    };
    for (const Case& c : cases) {
        // A new provider for each case, so that no value stored by an earlier one can supply the
        // text.
        BrenikTooltipProvider provider;
        provider.setParameter(c.index, c.value);
        EXPECT_EQ(provider.getTooltip(c.index), c.text) << c.index << " at " << c.value;
        EXPECT_EQ(provider.getCaption(c.index), "");
    }
    // Indexes never stored read as 0.
    BrenikTooltipProvider fresh;
    EXPECT_EQ(fresh.getTooltip(5), "BYPASS");
    EXPECT_EQ(fresh.getTooltip(3), "Off");
    EXPECT_EQ(fresh.getTooltip(7), "0");
}

TEST(BrenikAmpTypes, TwentyOneShortNamesInStepOrder) {
    velmar::brenik::BrenikAmpTypeLibrary list;
    EXPECT_EQ(list.numberOfSamples(), 21);
    EXPECT_EQ(list.numberOfSamples(0), 21);
    EXPECT_EQ(list.numberOfSampleCategories(), 1);
    EXPECT_EQ(list.getSampleName(0), "BYPASS");
    EXPECT_EQ(list.getSampleName(1), "TM14");
    EXPECT_EQ(list.getSampleName(20), "MOD OD");
    EXPECT_EQ(list.getSampleCategory(7), 1);
    // Number and index are the same value in both directions, so a list row can serve directly as
    // the amp-type step.
    EXPECT_EQ(list.getSampleNumber(7), 7);
    EXPECT_EQ(list.getIndexForSample(7), 7);
    EXPECT_EQ(list.getSampleInfo(3, 0), "");
    EXPECT_FALSE(list.import("anything"));
}

TEST(BrenikPageTables, EveryControlHasItsOwnParameterAndAFrameOfTheTable) {
    std::set<int> parameters;
    for (const BrenikParamTable& entry : brenik_page::kMacroControls) {
        // insert reports false in second for a parameter already in the set, so a control that
        // shares one fails here and names it.
        EXPECT_TRUE(parameters.insert(entry.parameter).second) << entry.parameter;
        EXPECT_GE(entry.rect, 0);
        EXPECT_LT(entry.rect, brenik_page::kRectCount);
        EXPECT_EQ(entry.image, 0);
    }
    // As the inserts above were all new, 19 distinct parameters also means 19 entries in the
    // table.
    EXPECT_EQ(parameters.size(), 19u);
    EXPECT_EQ(parameters.count(0), 0u) << "the pattern has its selector";
    // These three have tooltip texts in the first test, but no control in this table may claim
    // them.
    for (int none : {20, 21, 22})
        EXPECT_EQ(parameters.count(none), 0u);
    EXPECT_EQ(brenik_page::kUIRects[brenik_page::kWaveformRect], (cg::Rect{222, 162, 336, 109}));
    EXPECT_DOUBLE_EQ(brenik_page::retrieveAccentColor(1.0).alpha(), 0.6);
    EXPECT_DOUBLE_EQ(brenik_page::retrieveThemeColor(0.3).alpha(), 0.3);
}

} // namespace
