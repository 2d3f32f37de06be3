/*
 * Checks the amp models from outside: parameters go in as GUI or normalised values, and the tests
 * compare the resulting coefficients, texts and rendered samples with fixed figures or with the
 * tone-stack computation. Each test builds its own amps, while signal state and smoothing carry
 * over from one render to the next on the same amp, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "models/CQRFXAmpModels.h"

using namespace velmar::tallock;
using namespace velmar::tallock::amp;

namespace {

std::unique_ptr<CQRFXAmpModelVst> Make(AmpModel m) {
    return std::make_unique<CQRFXAmpModelVst>(nullptr, m);
}

// Takes the input by value because processing writes to its input buffer: tiny samples are zeroed
// there. The pointer arrays hold one channel each, so these tests hold only while the amp touches
// channel 0 alone.
std::vector<float> Process(CQRFXAmpVst& amp, std::vector<float> in) {
    std::vector<float> out(in.size(), 0.0f);
    float* i[1] = {in.data()};
    float* o[1] = {out.data()};
    amp.processReplacing(i, o, int(in.size()));
    return out;
}

// The phase starts at 0 on every call, and hz is true only at 44100 samples per second.
std::vector<float> Sine(int n, float amplitude, float hz) {
    std::vector<float> v(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = amplitude * std::sin(6.283185307f * hz * float(i) / 44100.0f);
    return v;
}

} // namespace

TEST(AmpEngine, ValveCurvesMeetTheirFigures) {
    EXPECT_NEAR(ValveCurve(1.0f, false), 0.7531285f, 1e-7f);
    // The curve is not symmetric: -1 gives a larger magnitude than +1 (0.7631 against 0.7531), so
    // both signs need their own figure.
    EXPECT_NEAR(ValveCurve(-1.0f, false), -0.7631038f, 1e-7f);
    EXPECT_NEAR(ValveCurve(1.0f, true), 0.7999012f, 1e-7f);
    EXPECT_NEAR(ValveCurve(-1.0f, true), -0.8324622f, 1e-7f);
    EXPECT_NEAR(ValveCurve(0.5f, true), 0.7726255f, 1e-7f);
    EXPECT_NEAR(ValveCurve(-0.5f, true), -0.8129215f, 1e-7f);
    EXPECT_EQ(ValveCurve(0.0f, true), 0.0f);
    EXPECT_EQ(ValveCurve(0.0f, false), 0.0f);
}

TEST(AmpEngine, PowerStagePolesAndSpeakerLoadSetOne) {
    auto amp = Make(AmpModel::Kestrum);
    EXPECT_NEAR(amp->Pole300(), 0.9893713f, 1e-7f);
    EXPECT_NEAR(amp->Pole3000(), 0.898745537f, 1e-7f);
    // In both rows the first and third figures add up to 1 minus the fourth, for example
    // 0.988486707 + 0.962428272 = 1 + 0.950914979. New figures can be checked the same way.
    const float peak[4] = {1.00070846f, -1.99857008f, 0.997867763f, -0.998576283f};
    const float dip[4] = {0.988486707f, -1.9508872f, 0.962428272f, -0.950914979f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(amp->VelloxCoefficient(0, 0, k), peak[k], 1e-6f);
        EXPECT_NEAR(amp->VelloxCoefficient(0, 1, k), dip[k], 1e-6f);
    }
}

TEST(AmpEngine, GainShiftSetsTheDrive) {
    auto amp = Make(AmpModel::Kestrum);
    amp->SetParameterFromGui(9, 0.0f);
    EXPECT_EQ(amp->DriveFactor(), 32.0f);
    amp->SetParameterFromGui(9, 9.0f);
    // Nine steps are nine doublings, 32 * 2^9 = 16384. Powers of two are exact in a float, hence
    // the exact comparison.
    EXPECT_EQ(amp->DriveFactor(), 16384.0f);
}

TEST(AmpEngine, DisplayAndStringTexts) {
    auto amp = Make(AmpModel::Kestrum);
    struct Case {
        int index, value;
        const char* display;
        const char* string;
    };
    // The value is the integer GUI step and the display places the decimal point by parameter:
    // -180 reads -18.0, but 20 at index 36 reads 0.20. The string is the display plus the unit, if
    // there is one.
    const Case cases[] = {{0, 50, "5.0", "5.0"},       {12, -180, "-18.0", "-18.0dB"},
                          {36, 20, "0.20", "0.20"},    {8, 120, "120", "120Hz"},
                          {33, 1, "1", "1"},           {12, 0, "0.0", "0.0dB"},
                          {24, 2381, "2381", "2381Hz"}};
    for (const Case& c : cases) {
        amp->SetParameterFromGui(c.index, float(c.value));
        EXPECT_EQ(amp->GetParameterDisplay(c.index), c.display) << c.index;
        EXPECT_EQ(amp->GetParameterString(c.index), c.string) << c.index;
    }
    // With 40 parameters the last index is 39, so 40 is the first one out of range and must give
    // an empty text.
    EXPECT_EQ(amp->GetParameterDisplay(40), "");
    EXPECT_EQ(amp->GetParameterName(1), "VX GAIN");
    std::string name, product;
    amp->GetEffectName(name);
    amp->GetProductString(product);
    EXPECT_EQ(name, "KESTRUM");
    EXPECT_EQ(product, "KESTRUM");
    EXPECT_EQ(amp->GetModelType(), 0x54414D50);
}

TEST(AmpEngine, ParameterGroups) {
    auto amp = Make(AmpModel::Tm28);
    // Starts at a value no count can have, so a first query that leaves n alone fails.
    int n = -1;
    amp->GetNumParameters(0, &n);
    EXPECT_EQ(n, 7);
    amp->GetNumParameters(1, &n);
    EXPECT_EQ(n, 40);
    amp->GetNumParameters(2, &n);
    EXPECT_EQ(n, 40);
    // The normalised value reads back the quantised step.
    amp->setParameter(7, 0.49f);
    EXPECT_EQ(amp->getParameter(7), 0.0f);
    amp->setParameter(0, 0.5f);
    EXPECT_EQ(amp->GuiValue(0), 50);
}

TEST(AmpEngine, GainFadesInOverFortyMilliseconds) {
    auto amp = Make(AmpModel::Kestrum);
    EXPECT_EQ(amp->CurrentGain(), 0.0f);
    // The gain knob stands at 50, so the target is (0.25 + 0.5) / 2 = 0.375.
    const float target = (0.5f * 0.5f + 0.5f) / 2.0f;
    // 1764 samples are 40 ms at 44100 Hz. By then the gain must be within about a thousandth of
    // the target, yet still below it, as an exponential approach is.
    Process(*amp, std::vector<float>(1764, 0.0f));
    EXPECT_NEAR(amp->CurrentGain(), target, target * 1.01e-3f);
    EXPECT_LT(amp->CurrentGain(), target);
    // Setting up the DSP RAM again restarts the fade from 0 but must not lose the knob position.
    amp->InitializeDspRam();
    EXPECT_EQ(amp->CurrentGain(), 0.0f);
    EXPECT_EQ(amp->GuiValue(0), 50);
}

TEST(AmpModels, KestrumBassInterpolatesBetweenKnots) {
    auto amp = Make(AmpModel::Kestrum);
    amp->SetParameterFromGui(4, 50.0f);
    const SEQCoefficients& b = amp->BassSection();
    EXPECT_NEAR(b.b0, 0.013616649f, 1e-8f);
    EXPECT_NEAR(b.b2, -0.013616649f, 1e-8f);
    EXPECT_NEAR(b.a1, 1.9617367f, 1e-6f);
    EXPECT_NEAR(b.a2, -0.96185392f, 1e-6f);
    EXPECT_EQ(b.b1, 0.0f);
    // Compared exactly, unlike position 50: the end of the travel must give its tabled figures
    // without interpolation rounding.
    amp->SetParameterFromGui(4, 100.0f);
    EXPECT_EQ(amp->BassSection().b0, 0.013654642f);
    EXPECT_EQ(amp->BassSection().a1, 1.9672679f);
    EXPECT_EQ(amp->BassSection().a2, -0.967298806f);
}

TEST(AmpModels, Tm28BassStartsFromSilence) {
    auto amp = Make(AmpModel::Tm28);
    amp->SetParameterFromGui(4, 0.0f);
    EXPECT_EQ(amp->BassSection().b0, 0.0f);
    EXPECT_EQ(amp->BassSection().a1, 0.0f);
    EXPECT_EQ(amp->BassSection().a2, 0.0f);
    // One step up the section is already off zero. Its a2 is positive here, although the bass
    // tables end below -0.85.
    amp->SetParameterFromGui(4, 1.0f);
    EXPECT_NEAR(amp->BassSection().b0, 0.00029218549f, 1e-10f);
    EXPECT_NEAR(amp->BassSection().a1, 0.016504653f, 1e-8f);
    EXPECT_NEAR(amp->BassSection().a2, 0.46706164f, 1e-7f);
}

TEST(AmpModels, KnobWeightsAndPresence) {
    auto tm28 = Make(AmpModel::Tm28);
    tm28->SetParameterFromGui(6, 100.0f);
    // Presence runs backwards: the full knot position mixes in 0, the lowest 1.
    EXPECT_EQ(tm28->PresenceMix(), 0.0f);
    tm28->SetParameterFromGui(6, 0.0f);
    EXPECT_EQ(tm28->PresenceMix(), 1.0f);
    tm28->SetParameterFromGui(3, 50.0f);
    // Half travel gives 0.5 * 0.5 = 0.25 on this model but 0.5 on Tm28Tb, so the middle taper
    // belongs to the model.
    EXPECT_FLOAT_EQ(tm28->MiddleWeight(), 0.25f);
    auto tb = Make(AmpModel::Tm28Tb);
    tb->SetParameterFromGui(3, 50.0f);
    EXPECT_FLOAT_EQ(tb->MiddleWeight(), 0.5f);
    auto kestrum = Make(AmpModel::Kestrum);
    kestrum->SetParameterFromGui(2, 30.0f);
    EXPECT_FLOAT_EQ(kestrum->TrebleWeight(), 0.3f);
}

TEST(AmpModels, ComponentStackFollowsTrebleInAllThreeSections) {
    auto amp = Make(AmpModel::Crestal);
    // Copies, not references, since the change below may recompute the sections in place and leave
    // nothing to compare with.
    const SEQCoefficients bass = amp->BassSection(), middle = amp->MiddleSection(),
                          treble = amp->TrebleSection();
    amp->SetParameterFromGui(2, 80.0f);
    EXPECT_NE(amp->BassSection().b0, bass.b0);
    EXPECT_NE(amp->MiddleSection().b0, middle.b0);
    EXPECT_NE(amp->TrebleSection().b0, treble.b0);
}

// The tabled sections and fixed sections follow from the component values; the derived
// tables are checked against the same stack, so a slip in either shows here.
TEST(AmpModels, TablesAgreeWithTheirToneStacks) {
    for (int m = 0; m < int(AmpModel::Count); ++m) {
        const AmpModelData& d = AmpModelDataOf(AmpModel(m));
        if (d.componentStack)
            continue;
        // The bass tables of these models start from zero. They are not compared with the stack
        // knot by knot, only for order and end values.
        const bool fromZero = d.schemeB && AmpModel(m) != AmpModel::Merrow;
        SEQCoefficients bass, middle, treble;
        ComputeToneStack(d.components, 1, 44100.0, fromZero ? 0.25f : 0.5f, 1.0f, 0.5f, &bass, &middle,
                         &treble);
        // The tolerance is relative because b0 can be very small; a fixed one could pass a wrong
        // value.
        EXPECT_NEAR(middle.b0, d.middleB0, 2e-5f * d.middleB0) << d.displayName;
        EXPECT_NEAR(middle.a1, d.middleA1, 1e-6f) << d.displayName;
        EXPECT_NEAR(treble.a1, d.trebleA1, 1e-5f) << d.displayName;
        // For a first-order high-pass, b0 = (1 + a1) / 2 gives unit gain at half the sample rate:
        // a1 = 0.8 needs b0 = 0.9.
        EXPECT_NEAR((1.0f + treble.a1) / 2.0f, d.trebleB0, 1e-5f) << d.displayName;

        const auto table = BassTableOf(AmpModel(m));
        const auto knots = BassKnotPositions(d.schemeB);
        // Must stop the test on a mismatch, because the loop indexes knots by the table's size.
        ASSERT_EQ(table.size(), knots.size()) << d.displayName;
        for (size_t k = 1; k < table.size(); ++k) {
            if (!fromZero) {
                // The last setting is the bass position as a fraction, so knot 50 is passed as
                // 0.5.
                ComputeToneStack(d.components, 1, 44100.0, 0.5f, 0.01f, float(knots[k]) / 100.0f, &bass,
                                 &middle, &treble);
                EXPECT_NEAR(table[k].b0, bass.b0, 1.5e-4f * bass.b0) << d.displayName << " knot " << knots[k];
                EXPECT_NEAR(table[k].a1, bass.a1, 1.5e-4f) << d.displayName << " knot " << knots[k];
            }
            // Neither b0 nor a1 may fall from knot to knot, so turning the bass up never steps
            // either one back.
            EXPECT_GE(table[k].b0, table[k - 1].b0) << d.displayName;
            EXPECT_GE(table[k].a1, table[k - 1].a1) << d.displayName;
        }
        EXPECT_LT(table.back().a2, -0.85f) << d.displayName;
        if (fromZero) {
            EXPECT_EQ(table[0].b0 + table[0].a1 + table[0].a2, 0.0f) << d.displayName;
        }
    }
}

TEST(AmpModels, EveryModelStaysInRangeAndSilenceStaysSilent) {
    std::set<int32_t> ids;
    for (int m = 0; m < int(AmpModel::Count); ++m) {
        auto amp = Make(AmpModel(m));
        ids.insert(amp->getAeffect()->uniqueID);
        EXPECT_EQ(amp->getVendorVersion(), 16777216);
        // Silence comes first, on a fresh amp, where exact zeros can be demanded. After the sine
        // only a decay below 1e-4 is asked for, one second later.
        const auto silent = Process(*amp, std::vector<float>(512, 0.0f));
        for (float v : silent)
            ASSERT_EQ(v, 0.0f) << AmpModelDataOf(AmpModel(m)).displayName;
        const auto loud = Process(*amp, Sine(8192, 0.9f, 220.0f));
        double energy = 0.0;
        for (float v : loud) {
            // Written as a positive range test so that a NaN fails too.
            ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
            energy += double(v) * v;
        }
        // Over 8192 samples an energy of 1 is an RMS level of about 0.011, enough to tell a
        // working model from a mute one.
        EXPECT_GT(energy, 1.0) << AmpModelDataOf(AmpModel(m)).displayName;
        // Frozen input decays back to silence.
        const auto tail = Process(*amp, std::vector<float>(44100, 0.0f));
        EXPECT_LT(std::fabs(tail.back()), 1e-4f) << AmpModelDataOf(AmpModel(m)).displayName;
    }
    // A set drops duplicates, so two models sharing a unique id would leave it short.
    EXPECT_EQ(ids.size(), size_t(AmpModel::Count));
}

TEST(AmpEngine, ZeroCountWritesNothingAndTinyInputIsZeroed) {
    auto amp = Make(AmpModel::Skarn);
    // 3e-10 lies below the 2^-31 threshold (about 4.7e-10). The 7.0 lies outside the output range,
    // so finding it unchanged proves nothing was written.
    std::vector<float> in{3e-10f, 0.5f}, out{7.0f, 7.0f};
    float* i[1] = {in.data()};
    float* o[1] = {out.data()};
    amp->processReplacing(i, o, 0);
    EXPECT_EQ(out[0], 7.0f);
    amp->processReplacing(i, o, 2);
    EXPECT_EQ(in[0], 0.0f);
}

TEST(AmpEngine, OutputLevelZeroDecaysToSilence) {
    auto amp = Make(AmpModel::Pallex);
    // Set before the first block, and every sample must then be exactly 0: a ramp down from an
    // audible level would fail.
    amp->SetParameterFromGui(5, 0.0f);
    const auto out = Process(*amp, Sine(4096, 0.5f, 330.0f));
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
}
