/*
 * Stores parameter values in a provider and compares the texts it returns, covering the different
 * kinds of text, the ends of ranges and the tempo switch.
 */
#include "HespaTooltipProvider.h"

#include <gtest/gtest.h>

namespace {

TEST(HespaTooltips, ValueTextsByTheControlTable)
{
    // The cases pin the rounding and signs: 0.5 of 0..127 shows 64, and the middle of -100..100
    // shows 0 without a plus. On/off texts turn at 0.5, so 0.49 is still Off.
    const struct {
        unsigned long index;
        float value;
        const char* text;
    } cases[] = {
        {0, 0.5f, "Saw"},     {0, 1.0f, "Square/Pulse"}, {3, 1.0f, "Square"}, {2, 1.0f, "4'"},
        {5, 0.0f, "32'"},     {4, 0.5f, "0"},            {4, 1.0f, "+100"},   {4, 0.0f, "-100"},
        {22, 0.25f, "-2.50"}, {34, 1.0f, "+5.00"},       {39, 0.5f, "0.00"},  {12, 0.5f, "5.00"},
        {23, 1.0f, "Sample&Hold"}, {7, 0.5f, "On"},      {40, 0.49f, "Off"},  {21, 1.0f, "127"},
        {41, 0.5f, "64"},     {200, 0.0f, "0"},
    };
    for (const auto& c : cases) {
        // A new provider per case keeps values stored by earlier cases out of the result.
        HespaTooltipProvider p;
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
        EXPECT_EQ(p.getCaption(c.index), "");
    }
}

TEST(HespaTooltips, RateTextsFollowTheTempoSwitch)
{
    HespaTooltipProvider p;
    p.setParameter(24, 0.0f);
    EXPECT_EQ(p.getTooltip(24), "0.00");
    // Parameter 24 keeps its value of 0; just its text changes from a number to a note value.
    p.setParameter(26, 0.5f);
    EXPECT_EQ(p.getTooltip(24), "8/1");
    p.setParameter(30, 1.0f);
    EXPECT_EQ(p.getTooltip(30), "10.00");
    p.setParameter(32, 1.0f);
    EXPECT_EQ(p.getTooltip(30), "1/32");
    // Never stored: the formatter's lowest value.
    HespaTooltipProvider fresh;
    EXPECT_EQ(fresh.getTooltip(0), "Triangle");
    EXPECT_EQ(fresh.getTooltip(22), "-5.00");
}

} // namespace
