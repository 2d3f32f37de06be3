/*
 * Checks the arithmetic that maps parameter values from 0 to 1 onto whole steps and back, and onto
 * ranges. The step functions clamp to the first or last step before adding the offset, while the
 * range functions let values run outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plugin/CParameter.h"

namespace {

struct StepCase {
    float value;
    int steps;
    int offset;
    int expected;
};

TEST(CParameterTest, QuantizeToIntRoundsToTheNearestStep) {
    // The value is scaled by steps - 1 and rounded: 0.25 with 3 steps gives 0.5, which goes up to
    // 1, and 0.2499 gives 0.4998, which goes to 0. NaN gives step 0.
    const StepCase cases[] = {
        {0.5f, 3, 0, 1},      {0.2499f, 3, 0, 0},  {0.25f, 3, 0, 1},
        {1.7f, 3, 0, 2},      {-0.3f, 3, 0, 0},    {0.5f, 3, 10, 11},
        {0.2499f, 3, 10, 10}, {0.25f, 3, 10, 11},  {1.7f, 3, 10, 12},
        {-0.3f, 3, 10, 10},   {1.0f, 16, 1, 16},   {0.7f, 1, 0, 0},
        {1e30f, 128, 0, 127}, {-1e30f, 128, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 8, 0, 0},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(CParameter::QuantizeToInt(c.value, c.steps, c.offset), c.expected)
            << c.value << " " << c.steps << " " << c.offset;
}

TEST(CParameterTest, QuantizeTruncatesToAStep) {
    // Here the value is scaled by steps itself: 0.2499 * 4 = 0.9996 truncates to 0, and 1.0 * 4 =
    // 4 is held at the last step, 3.
    const StepCase cases[] = {
        {1.0f, 4, 0, 3},    {0.999f, 4, 0, 3}, {0.25f, 4, 10, 11},
        {0.2499f, 4, 0, 0}, {-0.5f, 4, 0, 0},  {1e30f, 4, 0, 3},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(CParameter::Quantize(c.value, c.steps, c.offset), c.expected) << c.value << " " << c.steps;
}

TEST(CParameterTest, RegulateFromIntIsTheInverseOfTheRoundingStep) {
    EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(5, 11, 0), 0.5f);
    EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(12, 11, 0), 1.0f);
    EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(-3, 11, 0), 0.0f);
    EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(11, 3, 10), 0.5f);
    // With one step the divisor steps - 1 would be 0; the result is 0.
    EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(0, 1, 0), 0.0f);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(CParameter::QuantizeToInt(CParameter::RegulateFromInt(i, 128, 0), 128, 0), i);
}

TEST(CParameterTest, RangesAndSwitch) {
    // An empty range gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(CParameter::Regulate(5, 5, 5), 0.0f);
    EXPECT_FLOAT_EQ(CParameter::Regulate(15, 0, 10), 1.5f);
    EXPECT_FLOAT_EQ(CParameter::Regulate(-5, -10, 10), 0.25f);
    EXPECT_FLOAT_EQ(CParameter::Convert(0.25f, -10, 10), -5.0f);
    EXPECT_FLOAT_EQ(CParameter::Convert(1.5f, 0, 10), 15.0f);
    EXPECT_TRUE(CParameter::SwitchOn(0.5f));
    EXPECT_FALSE(CParameter::SwitchOn(0.4999f));
}

} // namespace
