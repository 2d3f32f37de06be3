// The Cadrix value texts and effect captions.

#include "CadrixTooltipProvider.h"

#include <gtest/gtest.h>

#include "effects/SXCadrixFxLibrary.h"

namespace {

TEST(CadrixTooltipProvider, LaneTextsFollowTheOffsetInTheLane) {
    struct Case {
        unsigned long index;
        float value;
        const char* text;
    };
    CadrixTooltipProvider tips;
    for (const Case c :
         {Case{12 * 3 + 5, 0.5f, "A"}, Case{5, 1.0f, "B"}, Case{7, 0.5f, "Gate"}, Case{19, 0.0f, "Oneshot"},
          Case{12 + 3, 1.0f, "On"}, Case{6, 0.0f, "Off"}, Case{10 + 84, 1.0f, "On"}, Case{2, 0.0f, "-63"},
          Case{4, 1.0f, "+24"}, Case{1, 1.0f, "127"}, Case{8, 0.0f, "0"}, Case{99, 1.0f, "127"}}) {
        tips.setParameter(c.index, c.value);
        EXPECT_EQ(tips.getTooltip(c.index), c.text) << c.index;
    }
}

// At 0.03 the type rounds to effect 1 (0.75) and truncates to effect 0 (0.78): the name is
// effect 1's, the captions effect 0's, which has none.
TEST(CadrixTooltipProvider, EffectTypeNamesRoundWhileCaptionsTruncate) {
    CadrixTooltipProvider tips;
    tips.setParameter(96, 0.03f);
    EXPECT_EQ(tips.getTooltip(96), SXCadrixFxLibrary::getEffectName(1));
    EXPECT_EQ(tips.getCaption(97), "----");
    EXPECT_EQ(tips.getCaption(98), "----");
    EXPECT_EQ(tips.getCaption(5), "");
    tips.setParameter(96, 1.0f);
    const int last = SXCadrixFxLibrary::numEffects() - 1;
    const std::string first = SXCadrixFxLibrary::getEffectParameterName(unsigned(last), 0);
    EXPECT_EQ(tips.getCaption(97), first.empty() ? "----" : first);
}

} // namespace
