// The Norrow value texts: the host provider's rows by slot, the hold and decay times on the
// manifest's own curve, and the panel texts the three pad editors share.

#include <gtest/gtest.h>

#include "NorrowFormatters.h"
#include "NorrowMacroTable.h"
#include "NorrowTooltipProvider.h"
#include "PadPanelTexts.h"

namespace {

// A normalised value for one macro index and the text expected for it.
struct TextCase {
    unsigned long index;
    float value;
    const char* text;
};

TEST(NorrowTooltipProvider, ShowsEachSlotInItsUnit) {
    // The index is 9 * part + slot: 10 is the start of part 1, 108 the sample of part 12. Slots 0
    // and 5 and the volume at 147 show a plain 0 to 127 number. 2401/4800 is one cent above the
    // middle: 2401 - 2400 = +1.
    const TextCase cases[] = {
        {1, 0.0f, "0.0"},       {1, 0.5f, "50.0"},   {10, 1.0f, "100.0"},   {2, 0.5f, "312.5 ms"},
        {2, 1.0f, "5000.0 ms"}, {3, 0.0f, "0.0 ms"}, {4, 0.5f, "0"},        {4, 2401.0f / 4800, "+1"},
        {4, 0.0f, "-2400"},     {6, 0.0f, "-63"},    {6, 1.0f, "+63"},      {7, 0.5f, "A"},
        {7, 1.0f, "B"},         {8, 1.0f, "On"},     {8, 0.0f, "Off"},      {0, 1.0f, "127"},
        {9 * 12, 0.5f, "64"},   {5, 1.0f, "127"},    {144, 0.0f, "Bypass"}, {144, 1.0f, "Gate Reverb"},
        {147, 1.0f, "127"},
    };
    // One provider serves the whole list; each value must be set before its text is asked for,
    // since getTooltip() reads the stored value.
    NorrowTooltipProvider provider;
    for (const TextCase& c : cases) {
        provider.setParameter(c.index, c.value);
        EXPECT_EQ(provider.getTooltip(c.index), c.text) << "index " << c.index << " value " << c.value;
    }
}

// The text a musician reads is the time the manifest's curve gives the engine (0.1 ms units
// over a 5000 ms range).
TEST(NorrowMacroTable, HoldAndDecayCurvesGiveTheTimesTheTextsShow) {
    const auto table = norrow_resources::norrowMacroTable();
    // Sixteen parts of nine rows make 144, and five common rows follow.
    ASSERT_EQ(table.size(), 149u);
    for (int slot : {2, 3}) {
        const auto& row = table[size_t(9 * 5 + slot)];
        ASSERT_EQ(row.targets.size(), 1u);
        const auto curve = velmar::sorvik::tools::pad::makeCurve(row.targets[0]);
        for (float v : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            // At 0.5 the curve gives 0.0625, so 3125 units of 0.1 ms, or 312.5 ms.
            const float ms = curve->getValue(v) * 50000.0f * 0.1f;
            char text[32];
            std::snprintf(text, sizeof text, "%.1f ms", double(ms));
            EXPECT_EQ(velmar::sorvik::NorrowHoldFormatter().FormatValue(v), text) << row.name << " at " << v;
        }
    }
    EXPECT_EQ(table[144].name, "FX Type");
    EXPECT_EQ(table[147].name, "Volume");
    EXPECT_EQ(table[148].name, "Pitch Bend");
    EXPECT_EQ(table[148].targets.at(0).engine, velmar::sorvik::tools::pad::kPitchBend);
}

TEST(PadPanelTexts, SignedPitchPanGroupAndSwitchTexts) {
    using namespace velmar::sorvik::padtexts;
    EXPECT_EQ(intensityString(12), "+12");
    EXPECT_EQ(intensityString(-50), "-50");
    EXPECT_EQ(intensityString(0), "0");
    EXPECT_EQ(float2PitchString(0.5f), "0");
    EXPECT_EQ(float2PitchString(0.0f), "-2400");
    EXPECT_EQ(float2PitchString(1.0f), "+2400");
    EXPECT_EQ(float2PanString(0.0f), "-63");
    EXPECT_EQ(float2PanString(1.0f / 127.0f), "-63");
    EXPECT_EQ(float2PanString(0.5f), "0");
    EXPECT_EQ(float2PanString(1.0f), "+63");
    EXPECT_EQ(group2NSString(0.25f), "A");
    // The step from A to B lies at 0.75: 0.74 gives int(1.98) = 1 and 0.75 gives int(2.0) = 2.
    EXPECT_EQ(group2NSString(0.74f), "A");
    EXPECT_EQ(group2NSString(0.75f), "B");
    // Values outside 0 to 1 end at the nearest group: 3.0 gives 6, cut to 2.
    EXPECT_EQ(group2NSString(-1.0f), "Off");
    EXPECT_EQ(group2NSString(3.0f), "B");
    EXPECT_EQ(send2NSString(0.49f), "Off");
    EXPECT_EQ(send2NSString(0.5f), "On");
    EXPECT_EQ(millisecString(312.5f), "312.5 ms");
}

} // namespace
