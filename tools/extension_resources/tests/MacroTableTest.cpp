// The inverse that carries a program's instrument values into macro values: applying the
// row's curves to the macro value gives the values back, for every kind of curve.

#include <gtest/gtest.h>

#include <vector>

#include "MacroTable.h"

namespace {

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::curveValue;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;
using velmar::sorvik::tools::macroValueFor;

TEST(MacroTable, ContinuousCurvesInvertTheirResponse) {
    for (Curve curve : {Curve::Linear, Curve::Log}) {
        const MacroRow row{"Cutoff", 0, {}, {MacroTarget{2, curve, {}}}};
        for (float wanted : {0.0f, 0.1f, 0.37f, 0.5f, 0.93f, 1.0f}) {
            std::vector<float> values(4, 0.0f);
            values[2] = wanted;
            EXPECT_NEAR(curveValue(row.targets[0], macroValueFor(row, values)), wanted, 1e-5f)
                << int(curve) << " " << wanted;
        }
    }
}

// A linear curve over part of the range, or run backwards, still inverts; a value outside
// its range gives the nearer end.
TEST(MacroTable, RangedLinearCurvesInvertAndRunBackwards) {
    const struct {
        float from, to, wanted, macro;
    } cases[] = {{1.0f, 0.0f, 0.25f, 0.75f}, {0.5f, 0.25f, 0.4f, 0.4f}, {0.5f, 0.75f, 0.75f, 1.0f},
                 {0.5f, 0.75f, 0.2f, 0.0f}};
    for (const auto& c : cases) {
        MacroTarget target{1, Curve::Linear, {}};
        target.from = c.from;
        target.to = c.to;
        const MacroRow row{"Mix", 0, {}, {target}};
        std::vector<float> values(2, 0.0f);
        values[1] = c.wanted;
        const float macro = macroValueFor(row, values);
        EXPECT_NEAR(macro, c.macro, 1e-6f) << c.from << " " << c.to << " " << c.wanted;
        EXPECT_NEAR(curveValue(target, macro), c.from + (c.to - c.from) * c.macro, 1e-6f);
    }
}

// A selector with two quantised targets picks the step whose values match both.
TEST(MacroTable, QuantisedRowsPickTheStepMatchingEveryTarget) {
    MacroTarget base{0, Curve::Quantized, {0.0f, 0.5f, 1.0f, 1.0f}};
    MacroTarget times{1, Curve::Quantized, {1.0f, 1.0f, 1.0f, 0.0f}};
    const MacroRow row{"Rate", 4, {}, {base, times}};
    const float cases[][3] = {{0.5f, 1.0f, 1.0f / 3.0f}, {1.0f, 1.0f, 2.0f / 3.0f}, {1.0f, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        const float macro = macroValueFor(row, {c[0], c[1]});
        EXPECT_FLOAT_EQ(macro, c[2]);
        EXPECT_FLOAT_EQ(curveValue(base, macro), c[0]);
        EXPECT_FLOAT_EQ(curveValue(times, macro), c[1]);
    }
}

} // namespace
