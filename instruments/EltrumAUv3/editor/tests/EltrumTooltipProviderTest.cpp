// The Eltrum value texts and effect captions.
#include <gtest/gtest.h>

#include "EltrumTooltipProvider.h"
#include "effects/SXCadrixFxLibrary.h"
#include "plugin/CParameter.h"

namespace {

// The indexes mix lanes on purpose: 26 and 28 are offsets 2 and 4 of the last lane, and 35 is the
// master knob, which lies outside the lanes and gets the plain number.
TEST(EltrumTooltipProvider, LaneTextsFollowTheOffsetInTheLane) {
    struct Case {
        unsigned long index;
        float value;
        const char* text;
    };
    EltrumTooltipProvider tips;
    for (const Case c : {Case{2, 0.0f, "-63"}, Case{8 + 2, 0.5f, "0"}, Case{26, 1.0f, "+63"}, Case{3, 0.0f, "-24"},
                         Case{16 + 3, 1.0f, "+24"}, Case{4, 0.0f, "Oneshot"}, Case{28, 1.0f, "Gate"},
                         Case{6, 1.0f, "On"}, Case{8 + 7, 0.0f, "Off"}, Case{5, 1.0f, "127"}, Case{35, 0.0f, "0"}}) {
        tips.setParameter(c.index, c.value);
        EXPECT_EQ(tips.getTooltip(c.index), c.text) << c.index;
    }
}

TEST(EltrumTooltipProvider, EffectKnobsNameTheStoredTypesParameters) {
    EltrumTooltipProvider tips;
    // Type 0 has no parameters, so both knobs show the dashes. Index 35 is no effect knob and has
    // an empty caption, not dashes.
    tips.setParameter(32, 0.0f); // Bypass
    EXPECT_EQ(tips.getCaption(33), "----");
    EXPECT_EQ(tips.getCaption(34), "----");
    EXPECT_EQ(tips.getCaption(35), "");
    for (int type = 1; type < SXCadrixFxLibrary::numEffects(); ++type) {
        // The provider reads the type back from the stored 0 to 1 value, so the step is converted
        // with the library's own effect count. A parameter without a name must give the dashes.
        tips.setParameter(32, CParameter::RegulateFromInt(type, SXCadrixFxLibrary::numEffects(), 0));
        const std::string first = SXCadrixFxLibrary::getEffectParameterName(unsigned(type), 0);
        EXPECT_EQ(tips.getCaption(33), first.empty() ? "----" : first) << type;
        EXPECT_EQ(tips.getTooltip(32), SXCadrixFxLibrary::getEffectName(unsigned(type))) << type;
    }
}

} // namespace
