// The setup manifest's macro rows: one per processor parameter, every choice of every
// selector reaching the engine, times and frequencies on log curves.

#include <gtest/gtest.h>

#include <set>

#include "MedrinMacroTable.h"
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
    for (int id : {34, 39, 40, 42, 45, 48, 49, 51})
        EXPECT_EQ(table[size_t(id)].targets[0].curve, Curve::Log) << id;
}
