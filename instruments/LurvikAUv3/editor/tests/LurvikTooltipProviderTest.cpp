/*
 * Checks the value texts by macro index, at the ends and middles of their ranges, using a new
 * provider for each case so no value carries over.
 */
#include "LurvikTooltipProvider.h"

#include <gtest/gtest.h>

#include "effects/SXCadrixFxLibrary.h"

namespace {

struct LurvikTooltipCase {
    unsigned long index;
    float value;
    const char* text;
};

TEST(LurvikTooltips, ValueTextsByMacroIndex)
{
    const LurvikTooltipCase cases[] = {
        {0, 0.5f, "Saw"}, {5, 1.0f, "HPF"}, {5, 0.0f, "LPF12"}, {6, 0.5f, "5.00"}, {17, 1.0f, "+2.00"},
        {18, 0.5f, "On"}, {1, 1.0f, "127"},
    };
    for (const auto& c : cases) {
        LurvikTooltipProvider p;
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
    // An index that was never set reads as zero and takes the default text.
    LurvikTooltipProvider fresh;
    EXPECT_EQ(fresh.getTooltip(500), "0");
}

} // namespace
