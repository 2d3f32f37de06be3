/*
 * Checks how a normalised 0..1 parameter value is turned into display text and into an integer,
 * and back again. The expected results depend on the format code, the first argument of
 * MakeParamDesc, together with the row's limits and, for stepped or listed rows, its count and
 * texts. Most cases sit in tables that are walked in a loop, with the row's name printed on
 * failure. The tests share nothing but the constant texts, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "synth/SynthParameterFormat.h"

using namespace velmar::sorvik::plugin::synth;

namespace {

// Rows that use these texts pass a count of 2 or 3. A larger count would let an index run past the
// end of the array.
const char* const kTexts[] = {"ZERO", "ONE", "TWO"};

struct DisplayCase {
    PARAM_DESC row;
    float value;
    const char* text;
};

} // namespace

TEST(SynthParameterFormat, DisplayFollowsTheFormatCode) {
    // The value is first scaled to the row's limits: 0.75 on -100..100 is -100 + 0.75 * 200 = 50.
    // Signed forms put the sign first and pad with spaces behind it, hence "+ 50.0", and zero
    // takes a plus. Listed rows pick the nearest text, so on a two-text row 0.49 still gives the
    // first and 0.5 already the second.
    const DisplayCase cases[] = {
        {MakeParamDesc(11, "tune", -100, 100, 0), 0.75f, "+ 50.0"},
        {MakeParamDesc(11, "tune", -100, 100, 0), 0.25f, "- 50.0"},
        {MakeParamDesc(11, "tune", -100, 100, 0), 0.5f, "+  0.0"},
        {MakeParamDesc(12, "semi", -24, 24, 0, nullptr, 49), 0.5f, "+ 0"},
        {MakeParamDesc(12, "semi", -24, 24, 0, nullptr, 49), 0.0f, "-24"},
        {MakeParamDesc(6, "track", -2, 2, 0), 0.0f, "-2.00"},
        {MakeParamDesc(10, "eg", -5, 5, 0), 1.0f, "+5.00"},
        {MakeParamDesc(20, "int", -10, 10, 0), 0.25f, "- 5.00"},
        {MakeParamDesc(32, "smooth", -24, 24, 0), 0.5f, "+ 0.00"},
        {MakeParamDesc(32, "smooth", -24, 24, 0), 0.0f, "-24.00"},
        {MakeParamDesc(32, "smooth", -24, 24, 0), 1.0f, "+24.00"},
        {MakeParamDesc(5, "level", 0, 10, 8), 0.8f, "8.00"},
        {MakeParamDesc(29, "voices", 1, 128, 16, nullptr, 128), 1.0f, "128"},
        {MakeParamDesc(29, "voices", 1, 128, 16, nullptr, 128), 0.0f, "  1"},
        {MakeParamDesc(30, "unison", 1, 16, 1, nullptr, 16), 1.0f, "16"},
        {MakeParamDesc(31, "kbd", 0, 15, 0), 0.5f, "75.0"},
        {MakeParamDesc(2, "count", 0, 100, 0, nullptr, 101), 0.5f, "50"},
        {MakeParamDesc(15, "list", 0, 2, 0, kTexts, 3), 0.5f, "ONE"},
        {MakeParamDesc(18, "switch", 0, 1, 0, kTexts, 2), 0.49f, "ZERO"},
        {MakeParamDesc(18, "switch", 0, 1, 0, kTexts, 2), 0.5f, "ONE"},
        // Rows whose maximum is below count - 1 still reach every text.
        {MakeParamDesc(15, "short", 0, 1, 0, kTexts, 3), 1.0f, "TWO"},
        {MakeParamDesc(16, "other", 420, 460, 440), 0.5f, "440.00"},
        {MakeParamDesc(28, "name", 0, 0, 0, nullptr, 5), 0.5f, ""},
    };
    const MidiSourceAssignment sources;
    for (const DisplayCase& c : cases)
        EXPECT_EQ(SynthParameterFormat::Display(c.row, c.value, sources), c.text) << c.row.name << " " << c.value;
}

// The last argument switches the padding from spaces to zeros, so "+  0.0" becomes "+000.0" and "
// 1" becomes "001". A number that already fills its width, such as -24, is unchanged.
TEST(SynthParameterFormat, FixedWidthFormsPadWithZeros) {
    const PARAM_DESC tune = MakeParamDesc(11, "tune", -100, 100, 0);
    EXPECT_EQ(SynthParameterFormat::FloatToStringSingedFloat3Point1(tune, 0.5f, true), "+000.0");
    const PARAM_DESC semi = MakeParamDesc(12, "semi", -24, 24, 0, nullptr, 49);
    EXPECT_EQ(SynthParameterFormat::FloatToStringSignedInt(semi, 0.0f, true), "-24");
    EXPECT_EQ(SynthParameterFormat::FloatToStringUnsignedInt3(MakeParamDesc(29, "v", 1, 128, 0, nullptr, 128), 0.0f, true),
              "001");
    // This form takes no row, so its scale is fixed: 0.02 * 150 = 3.0. It agrees with the 75.0
    // that Display gives at 0.5 for code 31, whose row limits are 0..15.
    EXPECT_EQ(SynthParameterFormat::FloatToStringKbdTrk(0.02f, true), "003.0");
}

// Numbers below 10 are padded to two places. A controller without a name gets its number alone,
// and both 127 and -1 read as unassigned.
TEST(SynthParameterFormat, ControllerLongNames) {
    EXPECT_STREQ(SynthParameterFormat::GetCCLongString(0), "CC 0:Bank Select");
    EXPECT_STREQ(SynthParameterFormat::GetCCLongString(1), "CC 1:Modulation");
    EXPECT_STREQ(SynthParameterFormat::GetCCLongString(3), "CC 3");
    EXPECT_STREQ(SynthParameterFormat::GetCCLongString(64), "CC64:Damper Pedal");
    EXPECT_STREQ(SynthParameterFormat::GetCCLongString(95), "CC95:FX 5 Depth");
    EXPECT_STREQ(SynthParameterFormat::GetCCLongString(126), "CC126");
    EXPECT_STREQ(SynthParameterFormat::GetCCLongString(127), "No Assign");
    EXPECT_STREQ(SynthParameterFormat::GetCCLongString(-1), "No Assign");
}

TEST(SynthParameterFormat, IntegerFormsRoundTrip) {
    struct Case {
        PARAM_DESC row;
        float value;
        int integer;
    };
    // The integer's scale and zero point depend on the format code. Code 6 gives signed
    // hundredths, so -2 becomes -200, while code 32 counts hundredths up from the minimum, so
    // -24..24 runs from 0 to 4800 and its centre is 2400.
    const Case cases[] = {
        {MakeParamDesc(12, "semi", -24, 24, 0, nullptr, 49), 0.5f, 600},
        {MakeParamDesc(6, "track", -2, 2, 0), 0.0f, -200},
        {MakeParamDesc(6, "track", -2, 2, 0), 1.0f, 200},
        {MakeParamDesc(20, "int", -10, 10, 0), 0.0f, -1000},
        {MakeParamDesc(5, "level", 0, 10, 0), 1.0f, 1000},
        {MakeParamDesc(7, "bend", 0, 24, 0), 1.0f, 2400},
        {MakeParamDesc(8, "cutoff", 0, 10, 0), 1.0f, 1280},
        {MakeParamDesc(11, "tune", -100, 100, 0), 1.0f, 2000},
        {MakeParamDesc(29, "voices", 1, 128, 0, nullptr, 128), 1.0f, 128},
        {MakeParamDesc(15, "list", 0, 2, 0, kTexts, 3), 1.0f, 2},
        {MakeParamDesc(18, "switch", 0, 1, 0, kTexts, 2), 1.0f, 1},
        {MakeParamDesc(31, "kbd", 0, 15, 0), 1.0f, 1500},
        {MakeParamDesc(16, "tune", 420, 460, 440), 0.5f, 44000},
        {MakeParamDesc(32, "smooth", -24, 24, 0), 0.5f, 2400},
        {MakeParamDesc(32, "smooth", -24, 24, 0), 1.0f, 4800},
        {MakeParamDesc(32, "smooth", -24, 24, 0), 1.0f / 4800.0f, 1},
    };
    for (const Case& c : cases) {
        const int integer = SynthParameterFormat::ConvertFloatToIntValue(c.row, c.value);
        EXPECT_EQ(integer, c.integer) << c.row.name;
        // The tolerance is just under 1/4800, about 2.08e-4, which is one integer step of the
        // finest rows here. Being off by a single step therefore fails.
        EXPECT_NEAR(SynthParameterFormat::ConvertIntToFloatValue(c.row, integer), c.value, 2e-4f) << c.row.name;
    }
}

TEST(SynthParameterFormat, SnappingFormsLandOnWholeSteps) {
    const PARAM_DESC semi = MakeParamDesc(12, "semi", -24, 24, 0, nullptr, 49);
    // The centre of this row is 600 at step 24, which makes 25 per step. 620 / 25 = 24.8 goes to
    // the nearest step, 25 of 48, rather than being cut down to 24.
    EXPECT_FLOAT_EQ(SynthParameterFormat::ConvertIntToFloatValue(semi, 620), 25.0f / 48.0f);
    const PARAM_DESC times = MakeParamDesc(19, "times", 0, 15, 15, nullptr, 16);
    EXPECT_FLOAT_EQ(SynthParameterFormat::ConvertIntToFloatValue(times, 530), 8.0f / 15.0f);
    // A format code that isn't known converts to zero in both directions, whatever the input.
    const PARAM_DESC none = MakeParamDesc(99, "unknown", 0, 1, 0);
    EXPECT_EQ(SynthParameterFormat::ConvertFloatToIntValue(none, 0.7f), 0);
    EXPECT_EQ(SynthParameterFormat::ConvertIntToFloatValue(none, 7), 0.0f);
}

// The factor follows the integer form rather than the number of decimals shown: code 31 displays
// one decimal, but its integers are hundredths of 0..15, hence 0.01.
TEST(SynthParameterFormat, StepFactorByFormat) {
    EXPECT_FLOAT_EQ(SynthParameterFormat::StepFactor(5), 0.01f);
    EXPECT_FLOAT_EQ(SynthParameterFormat::StepFactor(31), 0.01f);
    EXPECT_FLOAT_EQ(SynthParameterFormat::StepFactor(11), 0.1f);
    EXPECT_FLOAT_EQ(SynthParameterFormat::StepFactor(15), 1.0f);
    EXPECT_FLOAT_EQ(SynthParameterFormat::StepFactor(9), 1.0f);
}
