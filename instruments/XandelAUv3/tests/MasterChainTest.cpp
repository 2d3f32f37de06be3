// The compressor's readings and gain, the master level and the value formatters.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "XandelAUv3/Compressor.h"
#include "XandelAUv3/MasterOut.h"
#include "XandelAUv3/XandelFormatters.h"

using velmar::sorvik::plugin::xandel::Compressor;
using velmar::sorvik::plugin::xandel::MasterOut;

namespace {

// Indexed by compressor parameter: attack, release, ratio, threshold, make-up. The side-chain
// cutoff, index 5, is not among them and keeps its constructed value.
constexpr float kInitial[5] = {0.14209224f, 0.25749215f, 0.25f, 0.83783782f, 0.5f};

Compressor initialCompressor() {
    Compressor c;
    for (int i = 0; i < 5; ++i)
        c.setParameter(i, kInitial[i]);
    return c;
}

// The last output of `frames` frames of a constant stereo input.
float run(Compressor& c, float level, int frames) {
    // The buffers are processed in place. The compressor keeps its state, so a second call
    // continues from where the first stopped. frames must be at least 1 for back() to be valid.
    std::vector<float> l(size_t(frames), level), r(size_t(frames), level);
    float* io[2] = {l.data(), r.data()};
    c.process(io, io, unsigned(frames), 2);
    return l.back();
}

} // namespace

TEST(XandelCompressor, InitialReadings) {
    Compressor c = initialCompressor();
    EXPECT_NEAR(c.data().attackMs, 20.2f, 0.01f);
    EXPECT_NEAR(c.data().releaseMs, 199.0f, 0.05f);
    // The data holds ratio and threshold scaled by 0.01, hence the division before comparing.
    EXPECT_NEAR(c.data().ratioTarget / 0.01f, 3.0f, 1e-5f);
    EXPECT_NEAR(c.data().thresholdTarget / 0.01f, -17.88f, 0.01f);
    EXPECT_NEAR(c.data().makeUpDb, 0.0f, 1e-6f);
    // The text is a separate reading from the threshold target above: 60 * 0.83783782 - 60 =
    // -9.72973.
    EXPECT_EQ(c.getValueExpression(3, kInitial[3]), "-9.72973");
    EXPECT_EQ(c.getValueExpression(2, kInitial[2]), "3");
    // Index 5 is the last parameter; beyond it the text is empty and the description is null.
    EXPECT_EQ(c.getValueExpression(9, 0.5f), "");
    EXPECT_STREQ(c.getParameterDescription(5)->name, "Filter Cutoff");
    EXPECT_EQ(c.getParameterDescription(6), nullptr);
}

TEST(XandelCompressor, RatioAndMakeUpEnds) {
    // The ratio points do not lie on one line: half way gives 5, the top gives 20. The make-up
    // runs evenly from -24 to +24 dB.
    const struct {
        int index;
        float v;
        float expected;
    } cases[] = {{2, 0.5f, 5.0f}, {2, 1.0f, 20.0f}, {2, 0.0f, 1.0f}, {4, 0.0f, -24.0f}, {4, 1.0f, 24.0f}};
    for (const auto& c : cases) {
        Compressor comp;
        comp.setParameter(c.index, c.v);
        const float value = c.index == 2 ? comp.data().ratioTarget / 0.01f : comp.data().makeUpDb;
        EXPECT_NEAR(value, c.expected, 1e-4f) << c.index << " " << c.v;
    }
}

TEST(XandelCompressor, MakeUpRisesFromZeroAndLoudSignalsAreReduced) {
    // The three runs share one compressor and their order matters: the single-frame run has to
    // come first, while the make-up has not yet risen.
    Compressor c = initialCompressor();
    // The make-up starts at 0: the first samples are attenuated.
    EXPECT_LT(std::abs(run(c, 0.01f, 1)), 0.001f);
    // A quiet signal settles at unity, a loud one well below its level.
    EXPECT_NEAR(run(c, 0.01f, 20000), 0.01f, 1e-4f);
    const float loud = run(c, 0.9f, 44100);
    // The lower bound makes sure that the loud signal is reduced, not silenced.
    EXPECT_LT(loud, 0.75f);
    EXPECT_GT(loud, 0.2f);
}

TEST(XandelCompressor, OutputDoesNotDependOnHowTheBlockIsCut) {
    auto render = [](std::vector<int> cuts) {
        Compressor c = initialCompressor();
        std::vector<float> l(6000), r(6000);
        for (size_t i = 0; i < l.size(); ++i)
            l[i] = r[i] = 0.8f * std::sin(float(i) * 0.05f);
        size_t at = 0;
        for (int n : cuts) {
            float* io[2] = {l.data() + at, r.data() + at};
            c.process(io, io, unsigned(n), 2);
            at += size_t(n);
        }
        return l;
    };
    // The cuts add up to 6000 frames. The comparison is exact, so envelopes and glides must
    // advance per sample and carry over between calls.
    EXPECT_EQ(render({6000}), render({1, 2, 3, 130, 997, 2867, 2000}));
}

TEST(XandelCompressor, SideChainFilterKeepsLowsFromPumping) {
    // A loud 30 Hz tone compresses less once the detector's high-pass sits at 1 kHz.
    auto level = [](float cutoff) {
        Compressor c = initialCompressor();
        c.setParameter(5, cutoff);
        std::vector<float> l(44100), r(44100);
        for (size_t i = 0; i < l.size(); ++i)
            l[i] = r[i] = 0.9f * std::sin(2.0f * 3.14159265f * 30.0f * float(i) / 44100.0f);
        float* io[2] = {l.data(), r.data()};
        c.process(io, io, 44100, 2);
        float peak = 0;
        // The peak is taken from the second half only, after the detector has had half a second to
        // settle.
        for (size_t i = 22050; i < l.size(); ++i)
            peak = std::max(peak, std::abs(l[i]));
        return peak;
    };
    Compressor open;
    open.setParameter(5, 0.0f);
    EXPECT_EQ(open.cutoffHz(), 20.0f);
    EXPECT_GT(level(0.2236f), level(0.0f) * 1.3f);
}

TEST(XandelMasterOut, LevelsAndGlide) {
    MasterOut out;
    std::vector<float> l = {0.5f, -0.25f}, r = {0.125f, 1.0f};
    float* io[2] = {l.data(), r.data()};
    // A fresh output stage passes samples through bit for bit.
    out.processReplacing(io, 2);
    EXPECT_EQ(l, (std::vector<float>{0.5f, -0.25f}));
    EXPECT_EQ(r, (std::vector<float>{0.125f, 1.0f}));
    // Levels outside 0..127 are clamped to the nearer end.
    out.setLevel(200);
    EXPECT_EQ(out.level(), 127);
    out.setLevel(-5);
    EXPECT_EQ(out.level(), 0);
    // The glide takes 2^-7 of the distance per sample and lands on the target.
    std::vector<float> ones(4000, 1.0f), ones2(4000, 1.0f);
    float* io2[2] = {ones.data(), ones2.data()};
    out.processReplacing(io2, 4000);
    // The first sample already includes one step of the glide, about 1 - 1/128.
    EXPECT_NEAR(ones[0], 1.0f - 0.0078127384f, 1e-6f);
    // Exact zero needs a final snap: after 4000 steps a pure exponential would still be near
    // 2e-14.
    EXPECT_EQ(ones.back(), 0.0f);
    out.reset();
    // A reset leaves the gain at the level set before, here 0, and does not go back to unity.
    EXPECT_EQ(out.gain(), 0.0f);
}

TEST(XandelFormatters, Texts) {
    velmar::sorvik::XandelPanFormatter pan;
    velmar::sorvik::XandelDecayFormatter decay;
    velmar::sorvik::XandelEQFreqFormatter eq;
    velmar::sorvik::XandelCompRatioFormatter ratio;
    // The table holds references, so the formatters above must outlive it. The decay ends match
    // the 60 and 15000 ms of decayMs(), with one decimal shown for the short time and none for the
    // long one.
    const struct {
        const velmar::sorvik::ParameterFormatter& formatter;
        float v;
        const char* text;
    } cases[] = {
        {pan, 0.5f, "Center"},     {pan, 0.0f, "L63"},     {pan, 1.0f, "R63"},     {decay, 0.0f, "60.0 ms"},
        {decay, 1.0f, "15000 ms"}, {eq, 0.0f, "20 Hz"},    {eq, 1.0f, "20000 Hz"}, {ratio, 0.0f, "1.0:1"},
        {ratio, 1.0f, "20.0:1"},   {ratio, 0.5f, "3.0:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.formatter.FormatValue(c.v), c.text) << c.v;
}
