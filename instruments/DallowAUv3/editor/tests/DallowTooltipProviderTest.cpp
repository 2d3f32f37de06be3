/*
 * Checks the provider's texts by storing a value under an index and reading the tooltip back for
 * that index.
 */
#include "DallowTooltipProvider.h"

#include <gtest/gtest.h>

#include "effects/SXCadrixFxLibrary.h"

namespace {

struct DallowTooltipCase {
    unsigned long index;
    float value;
    const char* text;
};

TEST(DallowTooltips, ValueTextsByMacroIndex)
{
    const DallowTooltipCase cases[] = {
        {1, 0.0f, "-24"}, {9, 1.0f, "+24"}, {4, 0.0f, "-100"}, {20, 1.0f, "+100"}, {17, 1.0f, "BPF"},
        {18, 1.0f, "999"}, {33, 1.0f, "+2.00"}, {34, 1.0f, "On"}, {2, 1.0f, "127"},
    };
    for (const auto& c : cases) {
        // A new provider for each case keeps one case's value out of the next.
        DallowTooltipProvider p;
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
    // Nothing has been stored here, so the unknown index gives the low end of the default range.
    DallowTooltipProvider fresh;
    EXPECT_EQ(fresh.getTooltip(500), "0");
}

TEST(DallowTooltips, EffectTypeNamesComeFromTheEffectLibrary)
{
    DallowTooltipProvider p;
    // Full scale has to land on the last effect, not one past it.
    p.setParameter(29, 1.0f);
    EXPECT_EQ(p.getTooltip(29), SXCadrixFxLibrary::getEffectName(SXCadrixFxLibrary::numEffects() - 1));
}

} // namespace
