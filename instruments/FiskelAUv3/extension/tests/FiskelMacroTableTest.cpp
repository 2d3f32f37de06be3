// The Fiskel macro parameters reach the pad engine parameters the editor expects, through
// curves that give the editor's times: attack 200 v^4 ms, decay 1600 v^2 ms below the
// middle and 9200 v - 4200 ms above it.

#include <gtest/gtest.h>

#include "FiskelMacroTable.h"

namespace {

using namespace fiskel_resources;

constexpr float kAttackMs = 2000.0f, kDecayMs = 5000.0f; // the engine's ranges

TEST(FiskelMacroTable, MapsTheEditorIndexesToTheEngine) {
    const std::vector<MacroRow> table = fiskelMacroTable();
    ASSERT_EQ(table.size(), 185u);
    EXPECT_EQ(table[kSampleMacro].targets.size(), 16u);
    EXPECT_EQ(table[kSampleMacro].targets[15].engine, 285);
    struct Row {
        int macro, engine, steps;
    } rows[] = {{padMacro(0, 1), 6, 0},      {padMacro(0, 3), 9, 481},  {padMacro(2, 4), 49, 128},
                {padMacro(15, 11), 288, 13}, {padMacro(15, 9), 289, 3}, {kFxType, 304, 30},
                {kVolume, 307, 128},         {kArpRate, 310, 12},       {kPitchBend, 312, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(table[size_t(r.macro)].targets.front().engine, r.engine) << r.macro;
        EXPECT_EQ(table[size_t(r.macro)].steps, r.steps) << r.macro;
    }
    for (const MacroRow& row : table)
        EXPECT_LT(row.name.size(), 16u) << row.name;
}

TEST(FiskelMacroTable, AttackAndDecayCurvesGiveTheEditorTimes) {
    const std::vector<MacroRow> table = fiskelMacroTable();
    const auto attack = makeCurve(table[size_t(padMacro(0, 4))].targets.front());
    const auto decay = makeCurve(table[size_t(padMacro(0, 5))].targets.front());
    for (float v : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(attack->getValue(v) * kAttackMs, 200.0f * v * v * v * v, 0.01f) << v;
        const float ms = v < 0.5f ? 1600.0f * v * v : 9200.0f * v - 4200.0f;
        EXPECT_NEAR(decay->getValue(v) * kDecayMs, ms, 0.05f) << v;
        EXPECT_NEAR(attackValue(200.0f * v * v * v * v), v, 1e-4f);
        EXPECT_NEAR(decayValue(ms), v, 1e-4f);
    }
    const auto group = makeCurve(table[size_t(padMacro(1, 9))].targets.front());
    EXPECT_FLOAT_EQ(group->getValue(0.5f), 1.0f / 15.0f); // "A"
}

} // namespace
