/*
 * Checks the value texts by macro index, mostly at the ends of each range, where a swapped table
 * or a wrong limit shows.
 */
#include "RilletTooltipProvider.h"

#include <gtest/gtest.h>

#include "effects/SXCadrixFxLibrary.h"

namespace {

struct RilletTooltipCase {
    unsigned long index;
    float value;
    const char* text;
};

TEST(RilletTooltips, ValueTextsByMacroIndex)
{
    const RilletTooltipCase cases[] = {
        {0, 1.0f, "Square"}, {3, 0.0f, "-12"}, {3, 1.0f, "+12"}, {3, 0.5f, "0"}, {6, 1.0f, "Pulse"},
        {7, 1.0f, "+5.00"},  {9, 0.0f, "0.00"}, {11, 1.0f, "Square"}, {13, 1.0f, "1/24"}, {16, 0.0f, "-2.00"},
        {17, 0.2f, "Off"},   {4, 1.0f, "127"},
    };
    for (const auto& c : cases) {
        // A new provider for each case keeps values set earlier from affecting the result.
        RilletTooltipProvider p;
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
    // Index 500 was never set: it takes the default branch and reads as 0.
    RilletTooltipProvider fresh;
    EXPECT_EQ(fresh.getTooltip(500), "0");
}

} // namespace
