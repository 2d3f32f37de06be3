// The setup manifest's macro rows: one per processor parameter, one to one, every choice of
// every selector reaching the engine.

#include <gtest/gtest.h>

#include <set>

#include "CEngineREXSlicePlayer.h"
#include "MedrinMacroTable.h"
#include "MedrinTooltipProvider.h"
#include "NSDSPTableTools.h"
#include "RexParams.h"
#include "RexPlugin.h"

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::curveValue;

TEST(MedrinMacroTable, EverySelectorStepReachesItsOwnEngineChoice) {
    const auto table = medrin_resources::medrinMacroTable();
    ASSERT_EQ(table.size(), size_t(velmar::sorvik::plugin::rex::kRexParameterCount));
    velmar::sorvik::plugin::rex::RexPlugin plugin;
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        ASSERT_EQ(table[i].targets.size(), 1u);
        EXPECT_EQ(table[i].targets[0].flat, int(i));
        EXPECT_EQ(table[i].name, velmar::sorvik::plugin::rex::RexParams()[i].name);
        if (table[i].targets[0].curve != Curve::Quantized)
            continue;
        const int steps = table[i].steps;
        ASSERT_EQ(int(table[i].targets[0].table.size()), steps);
        std::set<float> seen;
        for (int k = 0; k < steps; ++k) {
            const float macro = float(k) / float(steps - 1);
            plugin.setParameter(int(i), curveValue(table[i].targets[0], macro));
            EXPECT_NEAR(plugin.getParameter(int(i)), float(k) / float(steps - 1), 1e-5f) << "step " << k;
            seen.insert(plugin.getParameter(int(i)));
        }
        EXPECT_EQ(int(seen.size()), steps);
    }
}

TEST(MedrinMacroTable, StepCountsAndCurvesFollowTheEngine) {
    const auto table = medrin_resources::medrinMacroTable();
    const struct {
        int id;
        int steps;
    } selectors[] = {{16, 25}, {55, 25}, {58, 8}, {57, 3}, {37, 5}, {44, 6}, {47, 3}, {54, 16}};
    for (const auto& s : selectors)
        EXPECT_EQ(table[size_t(s.id)].steps, s.steps) << s.id;
    // Slice kinds: Pitch 101, Pan, Level, Decay and FFreq 128, Rev 2, Alt 5.
    const int sliceSteps[7] = {101, 128, 128, 128, 2, 128, 5};
    for (int id = 68; id <= 711; ++id)
        EXPECT_EQ(table[size_t(id)].steps, sliceSteps[(id - 68) % 7]) << id;
}

// Every row that is not a selector table hands the macro value to its parameter unchanged:
// the editor's knob steps and value texts read the macro value as the engine's value.
TEST(MedrinMacroTable, ContinuousRowsAreTheirParameterOneToOne) {
    const auto table = medrin_resources::medrinMacroTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].targets[0].curve == Curve::Quantized)
            continue;
        SCOPED_TRACE(table[i].name);
        for (float x : {0.0f, 0.1f, 4.0f / 15.0f, 0.5f, 0.9f, 1.0f})
            EXPECT_FLOAT_EQ(curveValue(table[i].targets[0], x), x);
    }
}

// With LFO Sync on the LFO Rate knob has sixteen steps; step k plays division k and the
// tooltip names that division.
TEST(MedrinMacroTable, SyncedLfoRateStepsReachEveryDivisionTheTooltipNames) {
    const auto table = medrin_resources::medrinMacroTable();
    const auto& rate = table[45];
    ASSERT_EQ(rate.name, "LFO Rate");
    const char* const divisions[] = {"16/4", "12/4", "8/4", "7/4",  "6/4", "5/4",  "4/4",  "3/4",
                                     "2/4",  "3/8",  "1/4", "3/16", "1/8", "1/8T", "1/16", "1/32"};
    RexRandomState random;
    CEngineREXSlicePlayer player(8, NSDSPTableTools::GetEngineDSPTables(), random);
    MedrinTooltipProvider tooltips;
    tooltips.setParameter(MedrinTooltipProvider::kLfoSync, 1.0f);
    const int steps = int(MedrinTooltipProvider::syncedRateNames().size());
    ASSERT_EQ(steps, 16);
    for (int k = 0; k < steps; ++k) {
        const float macro = float(k) / float(steps - 1);
        player.SetLFORate(curveValue(rate.targets[0], macro));
        player.RenderGlobalFS512();
        EXPECT_EQ(player.Lfo().syncRateIndex, k) << "step " << k;
        tooltips.setParameter(45, macro);
        EXPECT_EQ(tooltips.getTooltip(45), divisions[k]) << "step " << k;
    }
}
