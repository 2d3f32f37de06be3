/*
 * Checks the value texts against fixed strings. The table gives each row a new provider, so a text
 * depends on that one value alone. The second test keeps a single provider, because macro 25's
 * text changes with the macro 27 stored beside it.
 */
#include "SoltraTooltipProvider.h"

#include <gtest/gtest.h>

namespace {

TEST(SoltraTooltips, ValueTextsByMacroIndex)
{
    const struct {
        unsigned long index;
        float value;
        const char* text;
    } cases[] = {
        {0, 1.0f, "Pulse"}, {1, 0.0f, "-24"},   {1, 1.0f, "+24"},        {2, 0.5f, "0"},     {3, 0.25f, "-2.50"},
        {10, 1.0f, "5.00"}, {11, 0.5f, "0.50"}, {23, 0.0f, "1"},         {23, 1.0f, "12"},   {24, 1.0f, "Sample&Hold"},
        {28, 0.625f, "+2.50"}, {29, 0.5f, "0.00"}, {35, 0.0f, "1/64"},   {35, 1.0f, "1/1"},  {37, 0.5f, "On"},
        {36, 1.0f, "127"},  {300, 0.0f, "0"},
    };
    for (const auto& c : cases) {
        SoltraTooltipProvider p;
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
}

TEST(SoltraTooltips, CentreOfTheModulationAmountAndTheSyncedRate)
{
    SoltraTooltipProvider p;
    p.setParameter(22, 64.0f / 127.0f);
    EXPECT_EQ(p.getTooltip(22), "0.00");
    // Still within 0.001 of the centre; without that window this value would read as about +0.04.
    p.setParameter(22, 64.0f / 127.0f + 0.0005f);
    EXPECT_EQ(p.getTooltip(22), "0.00");
    p.setParameter(22, 1.0f);
    EXPECT_EQ(p.getTooltip(22), "+5.00");
    p.setParameter(25, 0.0f);
    EXPECT_EQ(p.getTooltip(25), "0.00");
    p.setParameter(27, 0.5f);
    EXPECT_EQ(p.getTooltip(25), "8/1");
}

} // namespace
