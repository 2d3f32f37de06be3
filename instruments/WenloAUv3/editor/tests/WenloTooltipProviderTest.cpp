/*
 * Compares tooltip texts with expected strings at the ends of ranges and at chosen steps between
 * them, first from the harmonics formatter alone and then through the provider.
 */
#include "WenloHarmonicsFormatter.h"
#include "WenloTooltipProvider.h"

#include <gtest/gtest.h>

namespace {

TEST(WenloTooltips, HarmonicsAndValueTexts)
{
    velmar::sorvik::WenloHarmonicsFormatter harmonics;
    EXPECT_EQ(harmonics.FormatValue(0.0f), "0.5");
    EXPECT_EQ(harmonics.FormatValue(1.0f), "24");
    // 25 steps leave 24 intervals, so 1/24 is exactly step 1.
    EXPECT_EQ(harmonics.FormatValue(1.0f / 24.0f), "1");

    // For index 14, 0.505 maps to -5 + 10 * 0.505 = 0.05. Indices 31 and 400 have no case of their
    // own and take the 0..127 default.
    const struct {
        unsigned long index;
        float value;
        const char* text;
    } cases[] = {
        {1, 0.0f, "Sine"},  {7, 1.0f, "Pulse"}, {2, 1.0f, "+24"},    {8, 0.5f, "0"},    {3, 0.0f, "0.5"},
        {12, 1.0f, "10.00"}, {14, 0.0f, "-5.00"}, {14, 0.505f, "+0.05"}, {15, 0.5f, "0.00"}, {25, 1.0f, "1/1"},
        {29, 0.75f, "+1.00"}, {30, 0.5f, "On"},  {31, 1.0f, "127"},   {400, 0.0f, "0"},
        // The division knob's eleven steps: the shortest, the second, the dotted ones, the longest.
        {25, 0.0f, "1/32"}, {25, 0.1f, "1/24"}, {25, 0.6f, "3/16"}, {25, 0.8f, "5/16"}, {25, 0.9f, "1/2"},
    };
    for (const auto& c : cases) {
        WenloTooltipProvider p;
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
}

} // namespace
