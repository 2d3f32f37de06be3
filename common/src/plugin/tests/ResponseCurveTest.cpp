/*
 * Checks the curves that turn a macro position into an engine value: their formulas, parameters,
 * byte payloads and inverses. Most curves come from MacroSetBase::create, given either a range or
 * a payload; the quantized and two-part curves are also built directly and shaped through
 * setParameter. Stored payloads go back through create and are compared both as bytes and by the
 * values the loaded curve gives. Malformed payloads must yield no curve, and a failed load must
 * leave an existing curve untouched.
 */
#include "plugin/ByteWriter.h"
#include "plugin/MacroSetBase.h"
#include "plugin/MacroSetQuantized.h"
#include "plugin/MacroSetTwoBinded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace velmar::pelk;
using velmar::ostin::core::boxed;

namespace {

std::vector<uint8_t> payloadOf(const MacroSetBase& curve) {
    // store receives only a pointer and cannot check the room behind it, so the buffer has to be
    // sized by getChunkSize first.
    std::vector<uint8_t> bytes(curve.getChunkSize());
    curve.store(bytes.data());
    return bytes;
}

// A from..to range cannot describe a step table, so the curve is constructed directly and gets its
// whole table through parameter 0.
std::unique_ptr<MacroSetBase> quantized(int index, std::vector<float> table) {
    auto curve = std::make_unique<MacroSetQuantized>(index);
    curve->setParameter(0, table);
    return curve;
}

} // namespace

TEST(ResponseCurveTest, CurvesGiveTheirFormulaValues) {
    struct Case {
        MacroSetType type;
        float from, to, x, expected;
    };
    // The rows at 0.5 over 0..1 tell the shapes apart: x squared gives 0.25, 1 - (1 - x) squared
    // gives 0.75, and x to the fourth gives 0.0625. The CubicCurve rows bend around the middle:
    // 0.25 lies 0.25 below it, and 0.5 - 2 * 0.25 * 0.25 = 0.375. A range then scales the result,
    // so 0.5 over 0.2..0.6 becomes 0.2 + 0.4 * 0.5 = 0.4.
    const Case cases[] = {
        {MacroSetType::Linear, 0.2f, 0.8f, 0.0f, 0.2f},
        {MacroSetType::Linear, 0.2f, 0.8f, 0.5f, 0.5f},
        {MacroSetType::Linear, 0.2f, 0.8f, 1.0f, 0.8f},
        {MacroSetType::LinearFlipped, 0.2f, 0.8f, 0.0f, 0.8f},
        {MacroSetType::LinearFlipped, 0.2f, 0.8f, 0.5f, 0.5f},
        {MacroSetType::LinearFlipped, 0.2f, 0.8f, 1.0f, 0.2f},
        {MacroSetType::Squared, 0.0f, 1.0f, 0.5f, 0.25f},
        {MacroSetType::Squared, 0.2f, 0.8f, 1.0f, 0.8f},
        {MacroSetType::SquaredFlipped, 0.0f, 1.0f, 0.5f, 0.75f},
        {MacroSetType::SquaredFlipped, 0.0f, 1.0f, 1.0f, 0.0f},
        {MacroSetType::LogCurved, 0.0f, 1.0f, 0.0f, 0.0f},
        {MacroSetType::LogCurved, 0.0f, 1.0f, 0.5f, 0.75f},
        {MacroSetType::LogCurved, 0.0f, 1.0f, 1.0f, 1.0f},
        {MacroSetType::LogCurvedFlipped, 0.0f, 1.0f, 0.5f, 0.25f},
        {MacroSetType::LogCurvedFlipped, 0.0f, 1.0f, 0.0f, 1.0f},
        {MacroSetType::CubicCurve, 0.0f, 1.0f, 0.0f, 0.0f},
        {MacroSetType::CubicCurve, 0.0f, 1.0f, 0.25f, 0.375f},
        {MacroSetType::CubicCurve, 0.0f, 1.0f, 0.5f, 0.5f},
        {MacroSetType::CubicCurve, 0.0f, 1.0f, 0.75f, 0.625f},
        {MacroSetType::CubicCurve, 0.0f, 1.0f, 1.0f, 1.0f},
        {MacroSetType::CubicCurve, 0.2f, 0.6f, 0.5f, 0.4f},
        {MacroSetType::BiquadCurve, 0.0f, 1.0f, 0.5f, 0.0625f},
        {MacroSetType::BiquadCurve, 1.0f, 3.0f, 1.0f, 3.0f},
    };
    for (const auto& c : cases) {
        auto curve = MacroSetBase::create(c.type, 4, c.from, c.to);
        ASSERT_TRUE(curve);
        EXPECT_NEAR(curve->getValue(c.x), c.expected, 1e-6f)
            << curve->getTypeName() << " " << c.from << ".." << c.to << " at " << c.x;
    }
}

TEST(ResponseCurveTest, EveryKindNamesItselfAndKeepsItsIndex) {
    // The position in this array is the numeric value of the type, so the order here must match
    // the enumeration.
    const char* names[] = {"Linear", "Invert",  "Quantized", "EXP",    "EXP Inv",
                           "LOG",    "LOG Inv", "EXP Mid",   "Biquad", "TwoBinded"};
    for (uint32_t t = 0; t < 10; ++t) {
        // The two-part curve has no single range to pass to create, so it is constructed directly.
        // The conditional turns its pointer into one to the base class, which lets both branches
        // share a type.
        auto curve =
            t == 9 ? std::make_unique<MacroSetTwoBinded>(6) : MacroSetBase::create(MacroSetType(t), 6, 0, 1);
        ASSERT_TRUE(curve) << t;
        EXPECT_EQ(curve->getType(), MacroSetType(t));
        EXPECT_EQ(curve->getTypeName(), names[t]);
        EXPECT_EQ(curve->getIndex(), 6);
        // The value needs 40 bits, so a cut to 32 bits on the way through would show.
        EXPECT_EQ(curve->getIdValue(0xABCDEF0123ull), 0xABCDEF0123ull);
    }
    // 10 is the first number past the known types, and create answers it with a null pointer.
    EXPECT_FALSE(MacroSetBase::create(MacroSetType(10), 0, 0, 1));
}

TEST(ResponseCurveTest, QuantizedPicksTheNearestStepOfItsTable) {
    auto curve = quantized(1, {10, 20, 30});
    // With three steps the position is scaled by 2 and rounded, halves going up: 0.25 becomes 0.5
    // and picks step 1, while 0.2499 stays at step 0. Positions outside 0..1 take the nearer end
    // step, and NaN takes the first.
    const std::pair<float, float> cases[] = {{0.0f, 10},    {0.2499f, 10}, {0.25f, 20}, {0.5f, 20},
                                             {0.7499f, 20}, {0.75f, 30},   {1.0f, 30},  {-3.0f, 10},
                                             {7.0f, 30},    {NAN, 10}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(curve->getValue(x), expected) << x;

    EXPECT_EQ(curve->getParameter(0).get<std::vector<float>>(), (std::vector<float>{10, 20, 30}));
    // With no table set there is no step to pick, and the curve answers 0.
    EXPECT_EQ(MacroSetQuantized(1).getValue(0.5f), 0.0f);
}

TEST(ResponseCurveTest, QuantizedLoadAppendsToItsTable) {
    // The payload is a 32-bit index followed by floats with no count, so the number of steps comes
    // from the byte size: these 12 bytes hold an index and two steps. Loading replaces the index,
    // but puts the steps behind those already in the table.
    ByteWriter w;
    w.writeI32(3);
    w.writeF32(5);
    w.writeF32(6);
    auto curve = quantized(0, {1});
    ASSERT_TRUE(curve->load(w.bytes().data(), w.size()));
    EXPECT_EQ(curve->getIndex(), 3);
    EXPECT_EQ(curve->getParameter(0).get<std::vector<float>>(), (std::vector<float>{1, 5, 6}));
}

TEST(ResponseCurveTest, TwoBindedJoinsItsHalvesAtTheSplit) {
    MacroSetTwoBinded curve(2);
    curve.setParameter(1, 0.25f);
    // Second half inverted over p1..p2 = 0.5..1: it starts at 1, so the
    // value at the split shows which half answered.
    curve.setParameter(5, MacroSetType::LinearFlipped);
    // The split itself belongs to the second half; the first half would have answered 0.5 here.
    EXPECT_EQ(curve.getValue(0.25f), 1.0f);
    // Each half sees its own stretch as 0..1: 0.125 is halfway to the split at 0.25, and half of
    // the first range 0..0.5 is 0.25.
    EXPECT_NEAR(curve.getValue(0.125f), 0.25f, 1e-6f);
    EXPECT_NEAR(curve.getValue(1.0f), 0.5f, 1e-6f);

    // Splits at either end never hand a sub-curve a NaN.
    for (float split : {0.0f, 1.0f}) {
        // One half now has zero width, so dividing by that width to get a local position would be
        // 0/0 right at the split.
        curve.setParameter(1, split);
        for (float x : {0.0f, 0.5f, 1.0f})
            EXPECT_FALSE(std::isnan(curve.getValue(x))) << split << " " << x;
    }
}

TEST(ResponseCurveTest, TwoBindedParametersReachItsHalves) {
    MacroSetTwoBinded curve(9);
    // Parameter 0 holds the three breakpoints and 1 the split. Parameters 2 and 3 reach into the
    // first and second half, whose types are 4 and 5.
    EXPECT_EQ(curve.getParameter(0).get<tmmm>(), (tmmm{0, 0.5f, 1}));
    EXPECT_EQ(curve.getParameter(1).get<float>(), 0.5f);
    EXPECT_EQ(curve.getParameter(4).get<MacroSetType>(), MacroSetType::Linear);
    EXPECT_EQ(curve.getParameter(7).get<int>(), 0);

    // New breakpoints only shape sub-curves chosen afterwards.
    curve.setParameter(0, tmmm{0.1f, 0.3f, 0.9f});
    EXPECT_EQ(curve.getParameter(2).get<tmm>(), (tmm{0, 0.5f}));
    // Choosing a type builds a new sub-curve from the current breakpoints, here 0.1..0.3, and
    // gives it the index of the whole curve.
    curve.setParameter(4, MacroSetType::Squared);
    EXPECT_EQ(curve.getParameter(4).get<MacroSetType>(), MacroSetType::Squared);
    EXPECT_EQ(curve.getParameter(2).get<tmm>(), (tmm{0.1f, 0.3f}));
    EXPECT_EQ(curve.subCurve(0).getIndex(), 9);

    // The range may run downwards; its two ends are kept in the order given.
    curve.setParameter(3, tmm{0.7f, 0.2f});
    EXPECT_EQ(curve.getParameter(3).get<tmm>(), (tmm{0.7f, 0.2f}));

    // A two-part half is not a plain curve; the old half stays.
    curve.setParameter(5, MacroSetType::TwoBinded);
    EXPECT_EQ(curve.getParameter(5).get<MacroSetType>(), MacroSetType::Linear);
}

TEST(ResponseCurveTest, PayloadsRoundTripByteForByte) {
    std::vector<std::unique_ptr<MacroSetBase>> curves;
    // Types 2 and 9 are missing from this list because they need a table or two halves, so they
    // are set up by hand below.
    for (uint32_t t : {0, 1, 3, 4, 5, 6, 7, 8})
        curves.push_back(MacroSetBase::create(MacroSetType(t), 11, -0.25f, 0.75f));
    curves.push_back(quantized(12, {0.1f, 0.4f, 0.9f}));
    auto two = std::make_unique<MacroSetTwoBinded>(13);
    two->setParameter(1, 0.3f);
    // The type has to be set before the table: parameter 2 goes to whatever the first half is at
    // that moment, and only a quantized half takes a list of steps.
    two->setParameter(4, MacroSetType::Quantized);
    two->setParameter(2, std::vector<float>{2, 4});
    two->setParameter(5, MacroSetType::CubicCurve);
    // The header is an index, four floats and a type and size for each half: 4 + 16 + 16 = 36
    // bytes. The quantized half takes 4 + 2 * 4 = 12, and the cubic half takes 12 for its index
    // and two range ends.
    EXPECT_EQ(two->getChunkSize(), 36u + 12u + 12u);
    curves.push_back(std::move(two));

    for (const auto& curve : curves) {
        const auto bytes = payloadOf(*curve);
        auto loaded = MacroSetBase::create(curve->getType(), bytes.data(), bytes.size());
        ASSERT_TRUE(loaded) << curve->getTypeName();
        EXPECT_EQ(payloadOf(*loaded), bytes) << curve->getTypeName();
        for (float x : {0.0f, 0.3f, 0.8f})
            EXPECT_EQ(loaded->getValue(x), curve->getValue(x)) << curve->getTypeName();
    }
}

TEST(ResponseCurveTest, MalformedPayloadsAreRefused) {
    // Builds a two-part payload whose first half claims size1 bytes but really has actual1, so the
    // claim and the data can disagree. The second half is a well-formed linear curve of 12 bytes,
    // which leaves the first half as the only reason to refuse.
    auto twoBinded = [](uint32_t type1, uint32_t size1, size_t actual1) {
        ByteWriter w;
        w.writeI32(0);
        for (float f : {0.0f, 0.5f, 1.0f, 0.5f})
            w.writeF32(f);
        w.writeU32(type1);
        w.writeU32(size1);
        w.writeU32(0);
        w.writeU32(12);
        w.writeZeros(actual1 + 12);
        return w.take();
    };
    struct Case {
        const char* what;
        MacroSetType type;
        std::vector<uint8_t> payload;
    };
    // The sizes sit just off what is needed: 11 is one byte short of a linear curve, 35 one short
    // of the two-part header, and 10 leaves 6 bytes after the index, which is not a whole number
    // of floats. In the last row 36 + 0xFFFFFFFF wraps to 35 in 32 bits, so a bounds check that
    // adds in that width would let it pass.
    const Case cases[] = {
        {"linear short", MacroSetType::Linear, std::vector<uint8_t>(11)},
        {"log short", MacroSetType::LogCurved, std::vector<uint8_t>(4)},
        {"quantized short", MacroSetType::Quantized, std::vector<uint8_t>(3)},
        {"quantized ragged", MacroSetType::Quantized, std::vector<uint8_t>(10)},
        {"two-part header short", MacroSetType::TwoBinded, std::vector<uint8_t>(35)},
        {"two-part nested", MacroSetType::TwoBinded, twoBinded(9, 12, 12)},
        {"two-part unknown half", MacroSetType::TwoBinded, twoBinded(12, 12, 12)},
        {"two-part half past end", MacroSetType::TwoBinded, twoBinded(0, 40, 12)},
        {"two-part half too short", MacroSetType::TwoBinded, twoBinded(0, 8, 8)},
        {"two-part half size wraps", MacroSetType::TwoBinded, twoBinded(0, 0xFFFFFFFF, 12)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(MacroSetBase::create(c.type, c.payload.data(), c.payload.size())) << c.what;

    // A refused load leaves the curve as it was.
    auto curve = quantized(4, {1, 2});
    const auto before = payloadOf(*curve);
    // Row 3 is the ragged quantized payload, so this index must follow if rows are inserted above
    // it. It contains one whole float before the stray bytes, so a load that appended while
    // reading would leave a third step behind.
    EXPECT_FALSE(curve->load(cases[3].payload.data(), cases[3].payload.size()));
    EXPECT_EQ(payloadOf(*curve), before);
}

// The macro value that gives an engine value: what a control that shares its engine
// parameter with another takes when the other moves it.
TEST(ResponseCurveTest, InverseFindsTheMacroValueThatGivesAnEngineValue) {
    struct Case {
        MacroSetType type;
        float from, to;
    };
    const Case cases[] = {
        {MacroSetType::Linear, 0.2f, 0.8f},        {MacroSetType::LinearFlipped, 0.2f, 0.8f},
        {MacroSetType::Squared, 0.0f, 1.0f},       {MacroSetType::SquaredFlipped, 0.0f, 1.0f},
        {MacroSetType::LogCurved, 0.0f, 1.0f},     {MacroSetType::LogCurvedFlipped, 0.1f, 0.9f},
        {MacroSetType::CubicCurve, 0.0f, 1.0f},    {MacroSetType::BiquadCurve, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        const auto curve = MacroSetBase::create(c.type, 3, c.from, c.to);
        ASSERT_NE(curve, nullptr);
        for (float x : {0.0f, 0.1f, 0.37f, 0.5f, 0.93f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << curve->getTypeName() << " at " << x);
            const float y = curve->getValue(x);
            // The values are compared, not the positions: where a curve is nearly flat, positions
            // some way apart give almost the same value.
            EXPECT_NEAR(curve->getValue(curve->getInverse(y)), y, 1.0e-5f);
        }
        // Beyond the curve's reach: the nearer end.
        const float high = std::max(c.from, c.to) + 0.5f;
        // For the linear curve over 0.2..0.8 the request is 1.3 and the answer must be the
        // position that gives 0.8. That is 1 on the rising curve and 0 on the flipped one.
        EXPECT_NEAR(curve->getValue(curve->getInverse(high)), std::max(c.from, c.to), 1.0e-5f)
            << curve->getTypeName();
    }
    // A stepped curve answers its nearest step; of equal steps the first.
    const auto steps = quantized(3, {0.0f, 1.0f, 1.0f, 0.25f});
    // The four steps sit at positions 0, 1/3, 2/3 and 1. The value 0.3 is closest to 0.25, which
    // is the last step, so the answer is 1.
    EXPECT_FLOAT_EQ(steps->getInverse(0.3f), 1.0f);
    // Steps 1 and 2 both hold 1.0, and the earlier one at 1/3 wins.
    EXPECT_FLOAT_EQ(steps->getInverse(0.9f), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(steps->getInverse(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(steps->getValue(steps->getInverse(0.26f)), 0.25f);
}
