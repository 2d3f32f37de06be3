/*
 * Checks value texts against fixed samples, with a new provider for each so that no stored value
 * carries over, and then checks that the captions of 18 and 19 follow the effect type.
 */
#include "JaspinTooltipProvider.h"

#include <gtest/gtest.h>

#include "effects/SXCadrixFxLibrary.h"

namespace {

struct JaspinTooltipCase {
    unsigned long index;
    float value;
    const char* text;
};

TEST(JaspinTooltips, ValueTextsByMacroIndex)
{
    const JaspinTooltipCase cases[] = {
        {0, 0.0f, "-63"}, {2, 1.0f, "10.00"}, {4, 0.25f, "-2.50"}, {11, 0.0f, "Env"}, {11, 1.0f, "Gate"},
        {13, 1.0f, "On"}, {14, 1.0f, "Up/Down"}, {15, 0.0f, "1 Oct"}, {16, 1.0f, "1/32"}, {17, 1.0f, "Gate Reverb"},
        {17, 0.0f, "Off"}, {20, 1.0f, "+2.00"}, {22, 1.0f, "127"},
    };
    for (const auto& c : cases) {
        JaspinTooltipProvider p;
        p.setParameter(c.index, c.value);
        EXPECT_EQ(p.getTooltip(c.index), c.text) << c.index << " at " << c.value;
    }
    JaspinTooltipProvider fresh;
    // Index 500 has no case of its own and was never set, so it shows the low end of the default 0
    // to 127 range.
    EXPECT_EQ(fresh.getTooltip(500), "0");
}

TEST(JaspinTooltips, EffectEditCaptionsFollowTheEffectType)
{
    JaspinTooltipProvider p;
    EXPECT_EQ(p.getCaption(18), "----"); // "Off": the bypass has no parameters
    EXPECT_EQ(p.getCaption(3), "");
    p.setParameter(17, 7.0f / 11.0f); // "Phaser", id 15
    // Knob 19 stands for the effect's parameter 1, hence the pair 15 and 1.
    const std::string name = SXCadrixFxLibrary::getEffectParameterName(15, 1);
    EXPECT_EQ(p.getCaption(19), name.empty() ? "----" : name);
}

} // namespace
