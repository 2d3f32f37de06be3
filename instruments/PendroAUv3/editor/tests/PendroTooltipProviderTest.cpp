/*
 * Checks tooltip texts at chosen parameter values, with a fresh provider for each case.
 */
#include "PendroTooltipProvider.h"

#include <gtest/gtest.h>

#include "effects/SXCadrixFxLibrary.h"

namespace {

struct PendroTooltipCase {
    unsigned long index;
    float value;
    const char* text;
};

TEST(PendroTooltips, ValueTextsByMacroIndex)
{
    // Parameter 6 spans -5 to +5, so 0.505 gives (0.505 - 0.5) * 10 = +0.05.
    const PendroTooltipCase cases[] = {
        {5, 1.0f, "1000"}, {5, 0.5f, "500"}, {6, 0.0f, "-5.00"}, {6, 0.505f, "+0.05"}, {10, 0.5f, "0.00"},
        {11, 1.0f, "On"},  {12, 1.0f, "127"},
    };
    for (const auto& c : cases) {
        PendroTooltipProvider p;
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
    // An index that was never set must still give a text.
    PendroTooltipProvider fresh;
    EXPECT_EQ(fresh.getTooltip(500), "0");
}

} // namespace
