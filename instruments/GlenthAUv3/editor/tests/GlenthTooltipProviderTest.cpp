/*
 * Checks the provider on its own, with values set directly and no editor or engine running.
 */
#include "GlenthTooltipProvider.h"

#include <gtest/gtest.h>

#include "effects/SXCadrixFxLibrary.h"

namespace {

struct GlenthTooltipCase {
    unsigned long index;
    float value;
    const char* text;
};

TEST(GlenthTooltips, ValueTextsByMacroIndex)
{
    const GlenthTooltipCase cases[] = {
        {12, 1.0f, "+2.00"}, {13, 0.0f, "Off"}, {7, 1.0f, "127"}, {11, 0.5f, "64"},
    };
    for (const auto& c : cases) {
        // A new provider for each case keeps one case's value out of the next.
        GlenthTooltipProvider p;
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
    GlenthTooltipProvider fresh;
    // Index 500 has no case of its own and was never set, so it gets the integer text of 0.
    EXPECT_EQ(fresh.getTooltip(500), "0");
}

TEST(GlenthTooltips, EffectNamesAndEditCaptions)
{
    GlenthTooltipProvider p;
    const int last = SXCadrixFxLibrary::numEffects() - 1;
    // 1.0 is the top of the range and has to select the last type, numEffects() - 1.
    p.setParameter(6, 1.0f);
    EXPECT_EQ(p.getTooltip(6), SXCadrixFxLibrary::getEffectName(last));
    // Index 8 is slot 1's second edit, hence effect parameter 1.
    const std::string name = SXCadrixFxLibrary::getEffectParameterName(last, 1);
    EXPECT_EQ(p.getCaption(8), name.empty() ? "----" : name);
    EXPECT_EQ(p.getCaption(10), "----"); // slot 2 holds type 0
    EXPECT_EQ(p.getCaption(12), "");
}

} // namespace
