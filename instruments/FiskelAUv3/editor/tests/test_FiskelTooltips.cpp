// The Fiskel value texts for every kind of parameter, at the values the player sees.
#include <gtest/gtest.h>

#include "FiskelTooltipProvider.h"

namespace {

std::string textOf(unsigned long index, float value) {
    FiskelTooltipProvider provider;
    provider.setParameter(index, value);
    return provider.getTooltip(index);
}

TEST(FiskelTooltips, EnvelopeTimes) {
    const velmar::sorvik::FiskelAttackFormatter attack;
    EXPECT_EQ(attack.FormatValue(0.0f), "0.0 ms");
    EXPECT_EQ(attack.FormatValue(0.5f), "12.5 ms");
    EXPECT_EQ(attack.FormatValue(1.0f), "200.0 ms");
    const velmar::sorvik::FiskelDecayFormatter decay;
    EXPECT_EQ(decay.FormatValue(0.25f), "100.0 ms");
    EXPECT_EQ(decay.FormatValue(0.5f), "400.0 ms");
    EXPECT_EQ(decay.FormatValue(0.75f), "2700.0 ms");
    EXPECT_EQ(decay.FormatValue(1.0f), "5000.0 ms");
    // Part 3's attack (index 11 x 3 + 4) and decay use them.
    EXPECT_EQ(textOf(37, 0.5f), "12.5 ms");
    EXPECT_EQ(textOf(38, 0.75f), "2700.0 ms");
}

TEST(FiskelTooltips, PartAndGlobalTexts) {
    struct Case {
        unsigned long index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {3, 0.5f, "0"},         {3, 0.0f, "-2400"},   {3, 241.0f / 480.0f, "+10"}, {3 + 11 * 15, 1.0f, "+2400"},
        {6, 1.0f, "On"},        {10, 0.0f, "Off"},    {8, 0.5f, "0"},               {8, 1.0f, "+63"},
        {9, 0.5f, "A"},         {11, 0.0f, "Off"},    {11, 1.0f, "1/64"},           {183, 0.0f, "1/1"},
        {182, 1.0f, "As Played"}, {181, 1.0f, "On"},  {0, 1.0f, "127"},             {1, 0.0f, "0"},
        {2, 1.0f, "127"},       {180, 1.0f, "127"},   {7, 1.0f, "127"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(c.index, c.value), c.text) << "index " << c.index << " value " << c.value;
    // The effect type steps through the slot's 30 types and reads as the effect list names them.
    const Case types[] = {{177, 0.0f, "Bypass"},         {177, 24.0f / 29.0f, "Peak EQ"},
                          {177, 26.0f / 29.0f, "HPF"},   {177, 4.0f / 29.0f, "Cho/Flg"},
                          {177, 19.0f / 29.0f, "Drive"}, {177, 1.0f, "Talk Mod"}};
    for (const Case& c : types)
        EXPECT_EQ(textOf(c.index, c.value), c.text) << "value " << c.value;
}

} // namespace
