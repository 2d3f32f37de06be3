/*
 * Pins the rounding, clamping and degenerate-range rules of the static conversions between
 * normalized floats and integer steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/BrenikParameter.h"

using velmar::breniklib::CParameter;

TEST(BrenikParameter, QuantizeTruncatesAndClamps) {
    EXPECT_EQ(CParameter::Quantize(1.0f, 8, 0), 7);
    EXPECT_EQ(CParameter::Quantize(-0.5f, 8, 2), 2);
    EXPECT_EQ(CParameter::Quantize(0.99f, 8, 0), 7);
    // The minimum is added after scaling: 0.2 * 10 + 5 = 7.
    EXPECT_EQ(CParameter::Quantize(0.2f, 10, 5), 7);
    // NaN yields the minimum, and the next case, far beyond the int range, still yields the top
    // step.
    EXPECT_EQ(CParameter::Quantize(std::numeric_limits<float>::quiet_NaN(), 8, 1), 1);
    EXPECT_EQ(CParameter::Quantize(1e30f, 8, 0), 7);
}

TEST(BrenikParameter, QuantizeToIntSubtractsHalfAStepOfOneOverN) {
    EXPECT_EQ(CParameter::QuantizeToInt(0.5f, 128, 0), 63); // 64 - 1/256, truncated
    EXPECT_EQ(CParameter::QuantizeToInt(1.0f, 128, 0), 127);
    EXPECT_EQ(CParameter::QuantizeToInt(0.0f, 128, 3), 3);
    EXPECT_EQ(CParameter::QuantizeToInt(0.25f, 4, 0), 0); // 1 - 1/8
    EXPECT_EQ(CParameter::QuantizeToInt(0.5f, 4, 0), 1);  // 2 - 1/8
    // 2 * 4 - 1/8 truncates to 7, is limited to the last step 3, and the minimum 10 makes it 13.
    EXPECT_EQ(CParameter::QuantizeToInt(2.0f, 4, 10), 13);
}

TEST(BrenikParameter, RegulateFromIntMapsStepsOntoZeroToOne) {
    EXPECT_EQ(CParameter::RegulateFromInt(127, 128, 0), 1.0f);
    EXPECT_EQ(CParameter::RegulateFromInt(200, 128, 0), 1.0f);
    EXPECT_EQ(CParameter::RegulateFromInt(-5, 128, 0), 0.0f);
    EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(64, 128, 0), 64.0f / 127.0f);
    // Eleven steps span ten intervals, so (12 - 10) / 10 = 0.2.
    EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(12, 11, 10), 0.2f);
    EXPECT_EQ(CParameter::RegulateFromInt(3, 1, 0), 0.0f); // one step: no division by zero
}

TEST(BrenikParameter, RegulateMapsARangeOntoZeroToOne) {
    EXPECT_FLOAT_EQ(CParameter::Regulate(5.0f, 0.0f, 10.0f), 0.5f);
    EXPECT_FLOAT_EQ(CParameter::Regulate(-5.0f, 0.0f, 10.0f), -0.5f); // not clamped
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_EQ(CParameter::Regulate(1.0f, 2.0f, 2.0f), 0.0f);
}
