/*
 * Feeds parameter values, mostly between 0 and 1, to the integer, float, binary and table
 * formatters and compares the returned text. The integer and float tests walk tables of ranges,
 * steps and inputs, and print the numbers of a failing row. Each table row gets a formatter of its
 * own, so no state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin/BinaryParameterFormatter.h"
#include "plugin/FloatParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace {

using velmar::sorvik::BinaryParameterFormatter;
using velmar::sorvik::FloatParameterFormatter;
using velmar::sorvik::IntegerParameterFormatter;
using velmar::sorvik::TableParameterFormatter;

TEST(ParameterFormatterTest, IntegerShowsSignOnlyForRangesBelowZero) {
    struct Case {
        int min, max, step;
        float value;
        const char* text;
    };
    // The text snaps to the step: 0.61 over -50..50 is 11, shown as +10 for step 10. A plus sign
    // needs a minimum below zero, so 1..16 ends in a bare 16. A step of 0 still yields a number.
    const Case cases[] = {
        {-24, 24, 1, 0.0f, "-24"},   {-24, 24, 1, 0.5f, "0"},  {-24, 24, 1, 1.0f, "+24"},
        {0, 200, 1, 0.5f, "100"},    {0, 127, 1, 1.0f, "127"}, {0, 127, 1, 0.0f, "0"},
        {-50, 50, 10, 0.61f, "+10"}, {1, 16, 1, 1.0f, "16"},   {0, 10, 0, 1.0f, "10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntegerParameterFormatter(c.min, c.max, c.step).FormatValue(c.value), c.text)
            << c.min << ".." << c.max << " at " << c.value;
}

TEST(ParameterFormatterTest, FloatShowsFixedPointAtTheResolution) {
    struct Case {
        int minN, minD, maxN, maxD, resolution;
        float value;
        const char* text;
    };
    // The resolution sets the digits: 1/50 and 1/20 need two decimals, while 1/1 still shows one.
    // 1/3 has no finite decimal form and a zero denominator gives no range, so both return an
    // empty string.
    const Case cases[] = {
        {0, 1, 10, 1, 100, 0.5f, "5.00"},     {0, 1, 10, 1, 100, 0.0f, "0.00"},
        {-2, 1, 2, 1, 100, 0.0f, "-2.00"},    {-2, 1, 2, 1, 100, 0.5f, "0.00"},
        {-2, 1, 2, 1, 100, 1.0f, "+2.00"},    {-10, 1, 10, 1, 10, 0.49f, "-0.2"},
        {-10, 1, 10, 1, 10, 0.51f, "+0.2"},   {-10, 1, 10, 1, 50, 0.51f, "+0.20"},
        {0, 1, 10, 1, 1, 0.5f, "5.0"},        {0, 1, 10, 1, 3, 0.5f, ""},
        {-60, 1, 0, 1, 10, 0.0f, "-60.0"},    {-60, 1, 0, 1, 10, 1.0f, "0.0"},
        {0, 1, 1, 1, 1000, 0.1234f, "0.123"}, {-1, 1, 1, 1, 20, 0.0f, "-1.00"},
        {0, 1, 100, 1, 10, 1.0f, "100.0"},    {0, 0, 1, 1, 10, 0.5f, ""},
    };
    for (const Case& c : cases) {
        FloatParameterFormatter f;
        f.minNumerator = c.minN;
        f.minDenominator = c.minD;
        f.maxNumerator = c.maxN;
        f.maxDenominator = c.maxD;
        f.resolutionNumerator = 1;
        f.resolutionDenominator = c.resolution;
        EXPECT_EQ(f.FormatValue(c.value), c.text) << c.minN << "/" << c.minD << ".." << c.maxN << "/"
                                                  << c.maxD << " by 1/" << c.resolution << " at " << c.value;
    }
}

TEST(ParameterFormatterTest, BinaryAndTable) {
    BinaryParameterFormatter binary("Off", "On");
    EXPECT_EQ(binary.FormatValue(0.5f), "On");
    EXPECT_EQ(binary.FormatValue(0.49f), "Off");

    const char* const waves[] = {"Saw", "Square", "Triangle"};
    TableParameterFormatter table(waves, 3);
    EXPECT_EQ(table.FormatValue(0.5f), "Square");
    EXPECT_EQ(table.FormatValue(0.24f), "Saw");
    // Input above 1 stays on the last entry; a table with a count of 0 has nothing to pick and
    // returns an empty string.
    EXPECT_EQ(table.FormatValue(7.0f), "Triangle");
    EXPECT_EQ(TableParameterFormatter(waves, 0).FormatValue(0.5f), "");
}

} // namespace
