/*
 * Checks the tooltip texts at chosen values, mostly the ends of a range, and the one text that
 * depends on another parameter.
 */
#include "VarnelTooltipProvider.h"

#include <gtest/gtest.h>

#include "effects/SXCadrixFxLibrary.h"

namespace {

struct VarnelTooltipCase {
    unsigned long index;
    float value;
    const char* text;
};

TEST(VarnelTooltips, ValueTextsByMacroIndex)
{
    const VarnelTooltipCase cases[] = {
        {1, 0.0f, "-2.00"}, {3, 0.5f, "0.0"}, {3, 1.0f, "+24.0"}, {4, 1.0f, "Pulse"}, {5, 1.0f, "12.00"},
        {8, 0.0f, "LFO"},   {8, 1.0f, "EG"},  {11, 1.0f, "Sample&Hold"}, {13, 0.5f, "On"}, {15, 0.5f, "5.00"},
        {19, 0.0f, "-1.00"}, {25, 0.0f, "1/64"}, {25, 1.0f, "1/1"}, {26, 1.0f, "127"},
    };
    for (const auto& c : cases) {
        // A new provider for each case keeps values set earlier from leaking in, which matters
        // where one parameter changes another's text.
        VarnelTooltipProvider p;
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
    VarnelTooltipProvider fresh;
    // Nothing was set, so the value counts as 0; 28 is the last panel index and 29 the first
    // without a text.
    EXPECT_EQ(fresh.getTooltip(28), "0");
    EXPECT_EQ(fresh.getTooltip(29), "") << "beyond the panel";
}

TEST(VarnelTooltips, RateFollowsItsTempoSwitch)
{
    VarnelTooltipProvider p;
    p.setParameter(12, 0.0f);
    EXPECT_EQ(p.getTooltip(12), "0.00");
    p.setParameter(14, 1.0f);
    // Parameter 12 is still 0 here; only the switch changed, and the text moves from a number to
    // the first division.
    EXPECT_EQ(p.getTooltip(12), "1/1");
    p.setParameter(12, 1.0f);
    EXPECT_EQ(p.getTooltip(12), "1/32");
    EXPECT_EQ(p.getCaption(12), "");
}

} // namespace
