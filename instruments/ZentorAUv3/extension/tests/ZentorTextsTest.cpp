// The Zentor value texts: the host provider's rows by slot, hold and decay on the manifest's
// own curve, the trigger switch meeting the engine's modes, and the Zentor panel texts.

#include <gtest/gtest.h>

#include <cstdio>

#include "NorrowFormatters.h"
#include "PadPanelTexts.h"
#include "ZentorMacroTable.h"
#include "ZentorTooltipProvider.h"

namespace {

// One expectation: the flat row index (pad times 12 plus slot, so 0 to 11 belong to the first pad
// and 144 onward follow the twelve pads), a normalized value from 0 to 1, and the exact text it
// must give.
struct TextCase {
    unsigned long index;
    float value;
    const char* text;
};

TEST(ZentorTooltipProvider, ShowsEachSlotInItsUnit) {
    const TextCase cases[] = {
        {1, 0.0f, "0.0"},
        {13, 1.0f, "100.0"},
        {2, 0.5f, "312.5 ms"},
        {3, 1.0f, "5000.0 ms"},
        {4, 0.5f, "0"},
        {4, 0.0f, "-2400"},
        {4, 1.0f, "+2400"},
        {6, 0.0f, "-63"},
        {6, 1.0f, "+63"},
        {7, 1.0f, "B"},
        {8, 1.0f, "On"},
        {11, 0.0f, "Off"},
        {9, 8.0f / 11.0f, "1/16T"},
        {9, 1.0f, "1/64"},
        {10, 0.0f, "Gate"},
        {10, 1.0f, "One Shot"},
        {5, 1.0f, "127"},
        {0, 0.0f, "0"},
        {144, 0.0f, "Bypass"},
        {145, 1.0f, "127"},
        {147, 0.0f, "0"},
        {143, 1.0f, "On"},
    };
    // One provider serves all the cases, so each value is set right before its text is read. The
    // 312.5 ms case is 0.5 to the fourth power, 0.0625, times 5000 ms.
    ZentorTooltipProvider provider;
    for (const TextCase& c : cases) {
        provider.setParameter(c.index, c.value);
        EXPECT_EQ(provider.getTooltip(c.index), c.text) << "index " << c.index << " value " << c.value;
    }
}

TEST(ZentorMacroTable, CurvesMeetTheTextsAndTheTriggerModes) {
    const auto table = zentor_resources::zentorMacroTable();
    // 12 pads times 12 slots plus five shared rows; a row added or dropped would shift the indexes
    // used below.
    ASSERT_EQ(table.size(), 149u);
    for (int slot : {2, 3}) {
        // Hold and decay of the fifth pad. Curve output 1 stands for 5000 ms, so 0.75 gives about
        // 0.3164 and the text "1582.0 ms".
        const auto curve = velmar::sorvik::tools::pad::makeCurve(table[size_t(12 * 4 + slot)].targets.at(0));
        for (float v : {0.0f, 0.5f, 0.75f, 1.0f}) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f ms", double(curve->getValue(v) * 50000.0f * 0.1f));
            EXPECT_EQ(velmar::sorvik::NorrowDecayFormatter().FormatValue(v), text);
        }
    }
    const auto trigger = velmar::sorvik::tools::pad::makeCurve(table[12 * 2 + 10].targets.at(0));
    EXPECT_EQ(trigger->getValue(0.0f), 1.0f) << "Gate is the engine's gate mode";
    EXPECT_EQ(trigger->getValue(1.0f), 0.0f) << "One Shot is the engine's one-shot mode";
    // Row 33, the third pad's repeat: step 8 of 0 to 11 on the control has to leave the curve as 9
    // of 12, one division higher.
    const auto repeat = velmar::sorvik::tools::pad::makeCurve(table[12 * 2 + 9].targets.at(0));
    EXPECT_FLOAT_EQ(repeat->getValue(8.0f / 11.0f), 9.0f / 12.0f) << "1/16T is the engine's division 9";
    EXPECT_EQ(table[147].name, "Master");
    EXPECT_EQ(table[148].targets.at(0).engine, velmar::sorvik::tools::pad::kPitchBend);
}

TEST(ZentorPanelTexts, ReverseAndTriggerTexts) {
    using namespace velmar::sorvik::padtexts;
    EXPECT_EQ(reverse2NSString(1.0f), "On");
    EXPECT_EQ(reverse2NSString(0.2f), "Off");
    EXPECT_EQ(oneShot2NSString(0.0f), "Gate");
    EXPECT_EQ(oneShot2NSString(1.0f), "One Shot");
}

} // namespace
