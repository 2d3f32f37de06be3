// The pad editors' effect type row: each entry of the effect library, whose name the
// tooltips show, drives the slot type of the same effect (its edit captions agree), and
// every slot value the factory programs ask for is one the row reaches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "PadMacroTable.h"
#include "effects/CadrixFxSlotTable.h"
#include "effects/SXCadrixFxLibrary.h"

namespace {

using namespace velmar::sorvik::tools::pad;
using velmar::sorvik::plugin::cadrix::effects::CadrixFxSlotTable;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

TEST(PadEffectTypeRow, EachLibraryEffectDrivesTheSlotOfTheSameEffect) {
    const MacroRow row = effectTypeRow("FX Type");
    const int count = SXCadrixFxLibrary::numEffects();
    ASSERT_EQ(row.steps, count);
    ASSERT_EQ(row.texts.size(), size_t(count));
    const auto curve = makeCurve(row.targets.at(0));
    std::set<int> slots;
    for (int i = 0; i < count; ++i) {
        const float v = float(i) / float(count - 1);
        const int slot = int(curve->getValue(v) * float(CadrixFxSlotTable::kSlotCount - 1) + 0.5f);
        SCOPED_TRACE(row.texts[size_t(i)]);
        ASSERT_TRUE(CadrixFxSlotTable::isSlot(slot));
        slots.insert(slot);
        const auto* fx = CadrixFxSlotTable::slot(slot);
        // The peaking equaliser names its first knob differently in the two tables.
        if (row.texts[size_t(i)] != "Peak EQ") {
            EXPECT_EQ(lower(SXCadrixFxLibrary::getEffectParameterName(unsigned(i), 0)),
                      lower(fx->edit1Caption));
        }
        EXPECT_EQ(lower(SXCadrixFxLibrary::getEffectParameterName(unsigned(i), 1)), lower(fx->edit2Caption));
        EXPECT_FLOAT_EQ(effectValue(slot), v);
    }
    EXPECT_EQ(slots.size(), size_t(count));
}

TEST(PadEffectTypeRow, TheProgramsEffectTypesAreReachable) {
    for (int slot : {kBypass, kChorusFlanger, kPhaser, kSlicer, kRingMod, kShortDelay, kBpmDelay, kRoomReverb,
                     kHallReverb, kGateReverb, kDistortion, kTubeDrive, kDecimator, kLpf})
        EXPECT_TRUE(slot == kBypass || effectValue(slot) > 0.0f) << slot;
}

TEST(PadMacroCurves, QuarticTimesAndGroupsMeetTheEngine) {
    EXPECT_FLOAT_EQ(makeCurve(quartic(12))->getValue(0.5f), 0.0625f);
    EXPECT_NEAR(quarticValue(312.5f, 5000.0f), 0.5f, 1e-6f);
    EXPECT_EQ(quarticValue(-1.0f, 5000.0f), 0.0f);
    EXPECT_EQ(quarticValue(9000.0f, 5000.0f), 1.0f);
    const auto group = makeCurve(quantized(4, groupTable()));
    EXPECT_FLOAT_EQ(group->getValue(0.5f) * 15.0f, 1.0f);
    EXPECT_FLOAT_EQ(group->getValue(1.0f) * 15.0f, 2.0f);
}

} // namespace
