/*
 * Checks the insert EQ against reference filters and parameter mappings that are computed
 * independently of it. Tests set parameters by index with normalised values, send a generated
 * stereo block through run(), and compare output samples, the state exposed by data(), or display
 * texts. The EQ keeps filter state between process calls, so comparisons use separate instances or
 * reset(). Its signal path has three stages, for bands 1, 2 and 4; band 3 is accepted and
 * displayed but leaves the sound unchanged.
 */
#include "effects/InsertEQ.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "BiquadReference.h"

using velmar::plugin::InsertEQ;

namespace {

constexpr double kEqRate = 44100.0;

// Parameter mappings written out independently of the EQ.
double frequencyOf(double x) {
    // Square law over 20 to 20000 Hz: x = 0.5 gives 20 + 19980 * 0.25 = 5015, the text
    // DisplaysTheMappedValue expects.
    return 20.0 + 19980.0 * x * x;
}
double qOf(double x) {
    return 0.1 + 99.9 * x * x;
}
double dBOf(double x) {
    return 30.0 * x - 15.0;
}

// The order is the EQ's parameter index. Fc1 + band and Q1 + band rely on each group of four being
// contiguous; bands 2 and 3 have no type entry.
enum Param { Fc1 = 0, Fc2, Fc3, Fc4, Q1, Q2, Q3, Q4, Gain1, Gain2, Gain3, Gain4, Type1, Type4 };

// Repeatable noise from a linear congruential generator whose unsigned arithmetic wraps by design.
// The top 24 bits, 0 to 16777215, divided by 8388608 and lowered by 1 give values from -1 up to
// just below 1, each exactly representable as a float.
std::vector<float> noise(size_t frames, unsigned seed) {
    std::vector<float> out(frames);
    for (auto& v : out) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return out;
}

struct EqStereo {
    std::vector<float> left, right;
};

// Filter state stays in eq, so a second run continues the first one's tail. The frame count comes
// from left alone, so right must be at least as long.
EqStereo run(InsertEQ& eq, EqStereo in) {
    EqStereo out{std::vector<float>(in.left.size()), std::vector<float>(in.right.size())};
    const float* ins[] = {in.left.data(), in.right.data()};
    float* outs[] = {out.left.data(), out.right.data()};
    eq.process(ins, outs, static_cast<uint32_t>(in.left.size()), 2);
    return out;
}

EqStereo noiseBlock(size_t frames) {
    return {noise(frames, 1), noise(frames, 2)};
}

void setAll(InsertEQ& eq, std::initializer_list<std::pair<int, float>> values) {
    for (auto [index, value] : values)
        eq.setParameter(index, value);
}

struct FlatCase {
    float type1, type4, fc, q;
};

class InsertEQFlat : public testing::TestWithParam<FlatCase> {};

// Compares bit for bit, not within a tolerance: at 0 dB a stage may not even introduce rounding
// error, whatever its type, frequency or Q.
TEST_P(InsertEQFlat, AllGainsAtZeroDecibelsPassTheSignal) {
    const auto [type1, type4, fc, q] = GetParam();
    InsertEQ eq;
    setAll(eq, {{Type1, type1}, {Type4, type4}, {Gain1, 0.5f}, {Gain2, 0.5f}, {Gain3, 0.5f}, {Gain4, 0.5f}});
    for (int band = 0; band < 4; ++band)
        setAll(eq, {{Fc1 + band, fc}, {Q1 + band, q}});
    const EqStereo in = noiseBlock(20000);
    const EqStereo out = run(eq, in);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertEQFlat,
                         testing::Values(FlatCase{0, 0, 0.5f, 0.1f}, FlatCase{1, 1, 0.5f, 0.1f},
                                         FlatCase{1, 0, 0.05f, 0.87f}, FlatCase{0, 1, 0.9f, 1.0f},
                                         FlatCase{1, 1, 0.0f, 1.0f}, FlatCase{0, 0, 1.0f, 0.0f}));

TEST(InsertEQ, StartsFlatWithItsDefaultShelves) {
    InsertEQ eq;
    const auto& d = eq.data();
    // The start-up state is separate from the descriptor defaults: bands 1 to 3 begin at 80, 250
    // and 2500 Hz here, while DescriptorDefaultsMeanWhatTheyShow expects 70, 200 and 1000.
    EXPECT_EQ(d.frequency, (std::array<float, 4>{80, 250, 2500, 5000}));
    EXPECT_EQ(d.q, (std::array<float, 4>{75, 0.707f, 0.707f, 75}));
    EXPECT_EQ(d.sampleRate, 44100.0f);
    // Both shelves start with slope S = Q * 0.034.
    const auto close = [](const EQUtil::BiquadCoeffs& got, const eqref::Biquad& want) {
        const auto g = eqref::fromCoeffs(got);
        for (auto [a, b] :
             {std::pair{g.b0, want.b0}, {g.b1, want.b1}, {g.b2, want.b2}, {g.a1, want.a1}, {g.a2, want.a2}})
            EXPECT_NEAR(a, b, 1e-5);
    };
    close(d.coefficients[0], eqref::lowShelf(80, 75 * 0.034, 0, kEqRate));
    close(d.coefficients[1], eqref::peaking(250, 0.707, 0, kEqRate));
    // Coefficient sets are numbered by stage, not by band: index 2 holds band 4's filter at 5000
    // Hz, since band 3 has no stage. The default Q of 75 becomes a slope of 2.55.
    close(d.coefficients[2], eqref::highShelf(5000, 75 * 0.034, 0, kEqRate));

    const EqStereo in = noiseBlock(4096);
    EXPECT_EQ(run(eq, in).left, in.left);
}

struct ResponseCase {
    float type4;
    double hz;
};

class InsertEQResponse : public testing::TestWithParam<ResponseCase> {};

// A sine through all three stages comes out scaled by the product of the cookbook responses.
TEST_P(InsertEQResponse, SineGainMatchesCookbookCascade) {
    const auto [type4, hz] = GetParam();
    // Each triple is frequency, Q, gain. They map to about 220 Hz at +9 dB, 1269 Hz at -9 dB and
    // 7213 Hz at +6 dB, so the test tones at 1270 and 7212 Hz sit almost on the centres of bands 2
    // and 4.
    const float x1[] = {0.1f, 0.2f, 0.8f}, x2[] = {0.25f, 0.1f, 0.2f}, x4[] = {0.6f, 0.15f, 0.7f};
    InsertEQ eq;
    setAll(eq, {{Type1, 1.0f}, {Type4, type4}});
    setAll(eq, {{Fc1, x1[0]},
                {Q1, x1[1]},
                {Gain1, x1[2]},
                {Fc2, x2[0]},
                {Q2, x2[1]},
                {Gain2, x2[2]},
                {Fc4, x4[0]},
                {Q4, x4[1]},
                {Gain4, x4[2]}});

    const auto slope = [](double x) { return qOf(x) * 0.034; };
    const double w = eqref::omega(hz, kEqRate);
    double expected =
        eqref::magnitude(eqref::lowShelf(frequencyOf(x1[0]), slope(x1[1]), dBOf(x1[2]), kEqRate), w) *
        eqref::magnitude(eqref::peaking(frequencyOf(x2[0]), qOf(x2[1]), dBOf(x2[2]), kEqRate), w);
    // Band 4 reads its Q value in two ways: a shelf takes it as a slope, scaled by 0.034, and a
    // peak takes it directly. The switch lies at 0.5.
    expected *=
        type4 >= 0.5f
            ? eqref::magnitude(eqref::highShelf(frequencyOf(x4[0]), slope(x4[1]), dBOf(x4[2]), kEqRate), w)
            : eqref::magnitude(eqref::peaking(frequencyOf(x4[0]), qOf(x4[1]), dBOf(x4[2]), kEqRate), w);

    // The first half second lets the filters settle and isn't measured. In 22050 frames a tone of
    // f Hz makes f / 2 periods, so an added tone needs an even whole number of Hz.
    const size_t frames = 44100, window = 22050; // the window holds whole periods of every test tone
    EqStereo in{std::vector<float>(frames), std::vector<float>(frames)};
    for (size_t i = 0; i < frames; ++i)
        in.left[i] = in.right[i] = static_cast<float>(0.5 * std::sin(w * static_cast<double>(i)));
    const EqStereo out = run(eq, in);
    // Correlating with sine and cosine and taking the hypotenuse finds the amplitude whatever
    // phase shift the filters add. The result is half the amplitude times the window length, hence
    // the factor 2.
    double s = 0, c = 0;
    for (size_t i = frames - window; i < frames; ++i) {
        s += out.left[i] * std::sin(w * static_cast<double>(i));
        c += out.left[i] * std::cos(w * static_cast<double>(i));
        ASSERT_EQ(out.left[i], out.right[i]);
    }
    const double amplitude = 2.0 * std::hypot(s, c) / static_cast<double>(window);
    EXPECT_NEAR(amplitude / 0.5, expected, 0.005 * expected) << hz;
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertEQResponse,
                         testing::Values(ResponseCase{1, 100}, ResponseCase{1, 1000}, ResponseCase{1, 1270},
                                         ResponseCase{1, 5000}, ResponseCase{1, 12000}, ResponseCase{0, 100},
                                         ResponseCase{0, 7212}, ResponseCase{0, 16000}));

struct TextCase {
    int index;
    float value;
    const char* text;
};

class InsertEQText : public testing::TestWithParam<TextCase> {};

TEST_P(InsertEQText, DisplaysTheMappedValue) {
    const auto [index, value, text] = GetParam();
    EXPECT_EQ(InsertEQ().getValueExpression(index, value), text);
}

// Type values are split at 0.5, with 0.5 itself on the shelf side. The last case shows that an
// unknown index prints the raw value instead of failing.
INSTANTIATE_TEST_SUITE_P(Cases, InsertEQText,
                         testing::Values(TextCase{Fc1, 0.5f, "5015"}, TextCase{Fc3, 0.5f, "5015"},
                                         TextCase{Fc4, 0.0f, "20"}, TextCase{Fc2, 1.0f, "20000"},
                                         TextCase{Q1, 0.5f, "25.075"}, TextCase{Q3, 0.0f, "0.1"},
                                         TextCase{Q4, 1.0f, "100"}, TextCase{Gain1, 0.5f, "0"},
                                         TextCase{Gain3, 0.0f, "-15"}, TextCase{Gain4, 1.0f, "15"},
                                         TextCase{Type1, 0.49f, "PEAK"}, TextCase{Type1, 0.5f, "Low Shelf"},
                                         TextCase{Type4, 0.5f, "High Shelf"}, TextCase{Type4, 0.0f, "PEAK"},
                                         TextCase{-1, 0.25f, "0.25"}));

TEST(InsertEQ, DescriptorDefaultsMeanWhatTheyShow) {
    InsertEQ eq;
    EXPECT_STREQ(eq.getName(), "Insert EQ");
    EXPECT_EQ(eq.getNumParameters(), 14);
    const char* names[] = {"Band 1 Fc",   "Band 2 Fc",   "Band 3 Fc",   "Band 4 Fc",   "Band 1 Q",
                           "Band 2 Q",    "Band 3 Q",    "Band 4 Q",    "Band 1 Gain", "Band 2 Gain",
                           "Band 3 Gain", "Band 4 Gain", "Band 1 Type", "Band 4 Type"};
    const char* shown[] = {"70", "200", "1000", "5000", "1", "1",    "1",
                           "1",  "0",   "0",    "0",    "0", "PEAK", "PEAK"};
    for (int i = 0; i < 14; ++i) {
        const auto* row = eq.getParameterDescription(i);
        EXPECT_STREQ(row->name, names[i]);
        EXPECT_EQ(row->kind, i < 12 ? 1 : 3);
        EXPECT_EQ(row->steps, i < 12 ? 1001 : 2);
        EXPECT_EQ(row->minimum, 0.0f);
        EXPECT_EQ(row->maximum, 1.0f);
        // The default is a step number, not a normalised value: step 500 of 1001 gives 500 / 1000
        // = 0.5, shown as 0 for a gain. For the two-step types the divisor is 1.
        const float normalised = row->defaultValue / static_cast<float>(row->steps - 1);
        EXPECT_EQ(eq.getValueExpression(i, normalised), shown[i]) << names[i];
    }
}

TEST(InsertEQ, LinearGainFollowsTheBandType) {
    InsertEQ eq;
    setAll(eq, {{Gain1, 0.9f}, {Gain4, 0.9f}, {Gain2, 0.9f}}); // +12 dB, shelves at start
    // A shelf stores the square root of the gain that a peak stores: at +12 dB, 10^(12/40) is
    // about 1.995 and 10^(12/20) about 3.981. linearGain is numbered by band, so index 3 is band
    // 4.
    const float shelf = static_cast<float>(std::pow(10.0, 12.0 / 40.0));
    const float peak = static_cast<float>(std::pow(10.0, 12.0 / 20.0));
    EXPECT_NEAR(eq.data().linearGain[0], shelf, 1e-5f);
    EXPECT_NEAR(eq.data().linearGain[3], shelf, 1e-5f);
    EXPECT_NEAR(eq.data().linearGain[1], peak, 1e-5f);

    setAll(eq, {{Type1, 0.49f}, {Type4, 0.0f}});
    EXPECT_EQ(eq.data().band1Shelf, 0u);
    EXPECT_NEAR(eq.data().linearGain[0], peak, 1e-5f);
    EXPECT_NEAR(eq.data().linearGain[3], peak, 1e-5f);
    setAll(eq, {{Type1, 0.5f}});
    EXPECT_NE(eq.data().band1Shelf, 0u);
    EXPECT_NEAR(eq.data().linearGain[0], shelf, 1e-5f);
}

// Band 3 is left out of the signal path and indices outside 0 to 13 are ignored, so each change
// must leave the output identical to the reference. A fresh EQ per change keeps the changes from
// adding up.
TEST(InsertEQ, ParametersThatFeedNoStageChangeNoSample) {
    InsertEQ reference;
    setAll(reference, {{Gain2, 0.8f}});
    const EqStereo expected = run(reference, noiseBlock(2048));

    struct Change {
        int index;
        float value;
    };
    for (Change change :
         {Change{Fc3, 0.9f}, {Q3, 0.1f}, {Gain3, 1.0f}, {14, 0.3f}, {-1, 0.7f}, {100, 1.0f}}) {
        InsertEQ eq;
        setAll(eq, {{Gain2, 0.8f}});
        eq.setParameter(change.index, change.value);
        const EqStereo out = run(eq, noiseBlock(2048));
        EXPECT_EQ(out.left, expected.left) << change.index;
        EXPECT_EQ(out.right, expected.right) << change.index;
    }
    InsertEQ eq;
    eq.setParameter(Gain3, 1.0f);
    EXPECT_EQ(eq.getValueExpression(Gain3, 1.0f), "15");
}

TEST(InsertEQ, FewerThanTwoChannelsOrNoFramesTouchNothing) {
    InsertEQ eq;
    setAll(eq, {{Gain1, 1.0f}, {Gain2, 0.0f}});
    std::vector<float> in = noise(64, 3), out(64, 7.0f);
    const float* ins[] = {in.data(), in.data()};
    float* outs[] = {out.data(), out.data()};
    // auto takes a copy, not a reference, so the later memcmp compares two states byte by byte,
    // including the filter histories.
    const auto before = eq.data();
    eq.process(ins, outs, 64, 1);
    eq.process(ins, outs, 0, 2);
    EXPECT_EQ(out, std::vector<float>(64, 7.0f));
    EXPECT_EQ(in, noise(64, 3));
    EXPECT_EQ(std::memcmp(&before, &eq.data(), sizeof before), 0);
}

// Passing the same pointers as input and output works only if each sample is read before its place
// is overwritten. Two equally set instances are needed because a run leaves filter state behind.
TEST(InsertEQ, InPlaceMatchesSeparateBuffers) {
    InsertEQ a, b;
    for (InsertEQ* eq : {&a, &b})
        setAll(*eq, {{Gain1, 0.9f}, {Gain2, 0.1f}, {Type4, 0.0f}, {Gain4, 0.7f}});
    const EqStereo in = noiseBlock(1024);
    const EqStereo separate = run(a, in);
    EqStereo inPlace = in;
    float* io[] = {inPlace.left.data(), inPlace.right.data()};
    b.process(io, io, 1024, 2);
    EXPECT_EQ(inPlace.left, separate.left);
    EXPECT_EQ(inPlace.right, separate.right);
}

TEST(InsertEQ, ResetForgetsThePastButKeepsTheSettings) {
    InsertEQ eq, fresh;
    for (InsertEQ* e : {&eq, &fresh})
        setAll(*e, {{Gain1, 1.0f}, {Q2, 0.9f}, {Gain2, 1.0f}, {Gain4, 0.0f}});
    run(eq, {std::vector<float>(4096, 1.0f), std::vector<float>(4096, -1.0f)});
    eq.reset();
    const EqStereo in = noiseBlock(512);
    const EqStereo after = run(eq, in);
    const EqStereo expected = run(fresh, in);
    EXPECT_EQ(after.left, expected.left);
    EXPECT_EQ(after.right, expected.right);
}

TEST(InsertEQ, ExtremeAndOutOfRangeSettingsStayFiniteAndStable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<std::pair<int, float>>> settings = {
        // widest peaks at the top of the range: the tangent limit
        {{Type1, 0},
         {Type4, 0},
         {Fc1, 1},
         {Fc2, 1},
         {Fc4, 1},
         {Q1, 0},
         {Q2, 0},
         {Q4, 0},
         {Gain1, 1},
         {Gain2, 0}},
        // steepest shelves at full boost and cut
        {{Q1, 1}, {Q4, 1}, {Gain1, 1}, {Gain4, 0}, {Fc1, 0}, {Fc4, 1}},
        {{Q1, 1}, {Q4, 1}, {Gain1, 0}, {Gain4, 1}, {Fc1, 1}, {Fc4, 0}},
        // narrowest peaks at the bottom of the range
        {{Type1, 0}, {Type4, 0}, {Fc1, 0}, {Fc2, 0}, {Fc4, 0}, {Q1, 1}, {Q2, 1}, {Q4, 1}, {Gain2, 1}},
        // values from outside the range are pinned to it
        {{Fc1, nan}, {Q1, -3}, {Gain1, 40}, {Fc2, 5}, {Q2, nan}, {Gain2, -1}, {Type4, nan}, {Gain4, nan}},
    };
    // Each set gets a new EQ and one second of noise. The limit of 50 is a guard against runaway
    // feedback, not a precise gain; a single +15 dB boost is a factor of about 5.6.
    for (size_t n = 0; n < settings.size(); ++n) {
        InsertEQ eq;
        for (auto [index, value] : settings[n])
            eq.setParameter(index, value);
        const EqStereo out = run(eq, noiseBlock(44100));
        float peak = 0;
        for (float v : out.left) {
            ASSERT_TRUE(std::isfinite(v)) << n;
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_LT(peak, 50.0f) << n;
    }
}

TEST(InsertEQ, DecayingTailsNeverReachDenormalRange) {
    InsertEQ eq; // a narrow low boost rings for seconds; unflushed it would turn denormal
    // Maps to a peak at about 118 Hz with Q near 9.1 and +15 dB; the 300000 frames give its tail
    // about 6.8 seconds to fade.
    setAll(eq, {{Type1, 0}, {Fc1, 0.07f}, {Q1, 0.3f}, {Gain1, 1}, {Gain4, 1}});
    EqStereo in{std::vector<float>(300000), std::vector<float>(300000)};
    in.left[0] = in.right[0] = 1.0f;
    const EqStereo out = run(eq, in);
    for (const auto* channel : {&out.left, &out.right})
        for (float v : *channel)
            ASSERT_NE(std::fpclassify(v), FP_SUBNORMAL);
    for (float h : eq.data().histories) {
        EXPECT_NE(std::fpclassify(h), FP_SUBNORMAL);
        EXPECT_LT(std::abs(h), 1e-20f);
    }
}

} // namespace
