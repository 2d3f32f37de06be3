// The Obrim value texts: the host provider's rows by slot, the time formatter on the
// manifest's own curve, the trigger switch meeting the engine's modes, and the panel texts
// particular to Obrim.

#include <gtest/gtest.h>

#include <cstdio>

#include "ObrimMacroTable.h"
#include "ObrimTimeFormatter.h"
#include "ObrimTooltipProvider.h"
#include "PadPanelTexts.h"

namespace {

struct TextCase {
    unsigned long index;
    float value;
    const char* text;
};

TEST(ObrimTooltipProvider, ShowsEachSlotInItsUnit) {
    const TextCase cases[] = {
        {1, 0.5f, "50%"},
        {1, 1.0f, "100%"},
        {2, 1.0f, "10000 ms"},
        {3, 0.5f, "625.0 ms"},
        {15, 0.9f, "6561.0 ms"},
        {2, 0.999f, "9960.1 ms"},
        {4, 0.5f, "0"},
        {4, 1.0f, "+2400"},
        {5, 0.0f, "-63"},
        {6, 1.0f, "127"},
        {7, 0.0f, "Gate"},
        {7, 1.0f, "Oneshot"},
        {8, 1.0f, "On"},
        {10, 0.0f, "Off"},
        {11, 1.0f, "On"},
        {9, 0.5f, "A"},
        {12, 8.0f / 11.0f, "1/16T"},
        {12, 0.0f, "1/1"},
        {0, 0.5f, "5.00"},
        {13, 1.0f, "10.00"},
        {208, 0.0f, "Bypass"},
        {208, 5.0f, "Gate Reverb"},
        {209, 0.5f, "64"},
        {211, 1.0f, "127"},
        {212, 0.25f, "2.50"},
    };
    ObrimTooltipProvider provider;
    for (const TextCase& c : cases) {
        provider.setParameter(c.index, c.value);
        EXPECT_EQ(provider.getTooltip(c.index), c.text) << "index " << c.index << " value " << c.value;
    }
}

// Length and decay texts are the times the manifest's curve gives the engine (0.1 ms units
// over 10000 ms); "Gate" at 0 is the engine's gate mode (1).
TEST(ObrimMacroTable, CurvesMeetTheTextsAndTheTriggerModes) {
    const auto table = obrim_resources::obrimMacroTable();
    ASSERT_EQ(table.size(), 213u);
    for (int slot : {2, 3}) {
        const auto curve = velmar::sorvik::tools::pad::makeCurve(table[size_t(13 * 7 + slot)].targets.at(0));
        for (float v : {0.0f, 0.25f, 0.5f, 0.9f}) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f ms", double(curve->getValue(v) * 100000.0f * 0.1f));
            EXPECT_EQ(velmar::sorvik::ObrimTimeFormatter().FormatValue(v), text);
        }
    }
    const auto trigger = velmar::sorvik::tools::pad::makeCurve(table[13 * 3 + 7].targets.at(0));
    EXPECT_EQ(trigger->getValue(0.0f), 1.0f);
    EXPECT_EQ(trigger->getValue(1.0f), 0.0f);
    EXPECT_EQ(table[208].name, "FX Type");
    EXPECT_EQ(table[211].name, "Master");
    EXPECT_EQ(table[212].name, "Pitch Bend");
    EXPECT_EQ(table[212].targets.at(0).engine, velmar::sorvik::tools::pad::kPitchBend);
}

TEST(ObrimPanelTexts, OneShotAndSpeedTexts) {
    using namespace velmar::sorvik::padtexts;
    EXPECT_EQ(OneShotNSString(0.0f), "Gate");
    EXPECT_EQ(OneShotNSString(1.0f), "One-Shot");
    EXPECT_EQ(SpeedNSString(0.0f), "1/1");
    EXPECT_EQ(SpeedNSString(8.0f / 11.0f), "1/16T");
    EXPECT_EQ(SpeedNSString(2.0f), "1/64");
    EXPECT_EQ(float2PanString(1.4f / 127.0f), "-63");
}

} // namespace
