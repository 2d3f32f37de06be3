/*
 * Checks the cabinet engine from two sides: the model table's 20-tap responses and defaults as
 * plain data, and the effect objects built from that table. The objects are driven through their
 * parameter calls, where a normalised value, its real value and its text have to agree, and
 * through audio sent in by the Process helper. Filter sections are read back as coefficients, so a
 * parameter change can be seen without playing a signal. Each test builds its own instances, so no
 * filter or response state carries from one test to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "models/CQRFXCabModels.h"

using namespace velmar::tallock;
using namespace velmar::tallock::cabinet;

namespace {

// Sends the whole vector through one mono processReplacing call. The input is taken by value
// because the call wants a non-const pointer, so the caller's vector keeps its contents. The state
// stays in cab, so two calls in a row act as one continuous signal.
std::vector<float> Process(CQRFXCabVst& cab, std::vector<float> in) {
    std::vector<float> out(in.size(), 0.0f);
    float* i[1] = {in.data()};
    float* o[1] = {out.data()};
    cab.processReplacing(i, o, int(in.size()));
    return out;
}

} // namespace

TEST(CabinetModels, ResponsesMeetTheirPeaksAndSums) {
    const float pimlow[20] = {0.1142416f,  0.4533176f,  0.8576635f,  1.0f,          0.7481766f,
                              0.2831435f,  -0.1216848f, -0.3216952f, -0.3190101f,   -0.1797379f,
                              0.01405288f, 0.1769789f,  0.2672504f,  0.2754673f,    0.225389f,
                              0.1680312f,  0.1153838f,  0.05434423f, 0.0035816745f, -0.003476925f};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(CabinetResponse(CabModel::Pimlow)[i], pimlow[i]);
    EXPECT_EQ(CabinetResponse(CabModel::Merrow)[19], 0.022058383f);
    EXPECT_EQ(CabinetResponse(CabModel::QelTd408)[7], -0.7786139f);
    for (int m = 0; m < int(CabModel::Count); ++m) {
        const CabModelData& d = CabModelDataOf(CabModel(m));
        const float* taps = CabinetResponse(CabModel(m));
        // Summing in double keeps the rounding of twenty float taps far below the 1e-4 tolerance
        // used against tapSum.
        double sum = 0.0;
        int peak = 0;
        for (int i = 0; i < 20; ++i) {
            sum += taps[i];
            // The strict comparison keeps the first of equal maxima. For Pimlow the peak index
            // moves 0, 1, 2, 3 and stays at tap 3, whose value is 1.0.
            if (taps[i] > taps[peak])
                peak = i;
            EXPECT_GE(taps[i], -0.79f) << d.displayName;
            EXPECT_LE(taps[i], 1.0f) << d.displayName;
        }
        EXPECT_EQ(peak, d.peakTap) << d.displayName;
        EXPECT_EQ(taps[peak], d.peakValue) << d.displayName;
        EXPECT_NEAR(sum, d.tapSum, 1e-4) << d.displayName;
        // A short rise: every tap before the peak climbs.
        for (int i = 1; i <= peak; ++i)
            EXPECT_GT(taps[i], taps[i - 1]) << d.displayName;
    }
}

TEST(CabinetEngine, HighPassMapping) {
    CQRFXCabPimlowVst cab(nullptr);
    cab.SetParameter(0, 0.5f, 0);
    EXPECT_EQ(cab.ParameterValue(0), 1005.0f);
    cab.SetParameter(0, 1.0f, 0);
    EXPECT_EQ(cab.ParameterValue(0), 2000.0f);
    EXPECT_EQ(cab.GetParameterString(0), "2000Hz");
    CQRFXCabTd110ZrqVst td(nullptr);
    EXPECT_EQ(td.ParameterValue(0), 248.0f);
    // The inverse mapping of the 248 Hz default: (248 - 10) / (2000 - 10) = 238 / 1990.
    EXPECT_FLOAT_EQ(td.GetParameter(0), 238.0f / 1990.0f);
    CQRFXCabNorvastVst norvast(nullptr);
    // Norvast's range starts at 80 Hz, not 10, so its default of 80 sits at normalised 0.
    EXPECT_EQ(norvast.GetParameter(0), 0.0f);
    EXPECT_EQ(norvast.ParameterValue(0), 80.0f);
    norvast.SetParameter(0, 1.0f, 0);
    EXPECT_EQ(norvast.ParameterValue(0), 2000.0f);
    int steps = 0;
    norvast.GetParameterDescription(0, 3, &steps);
    // Whole-hertz steps with both ends counted: 2000 - 80 + 1 = 1921.
    EXPECT_EQ(steps, 1921);
}

// A band whose default gain is 0 dB has to be an exact identity section, b0 of 1 and the other
// terms 0, so that it adds no rounding to the signal.
TEST(CabinetEngine, ZeroDecibelBandsPassUnchanged) {
    const std::pair<CabModel, int> cases[] = {{CabModel::Pimlow, 3},  {CabModel::Quelbin, 3},
                                              {CabModel::Felwin, 2},  {CabModel::Felwin, 3},
                                              {CabModel::QelTm14, 2}, {CabModel::QelTm14, 3}};
    for (const auto& [model, band] : cases) {
        CQRFXCabModelVst cab(nullptr, model);
        const SEQCoefficients& c = cab.Band(band);
        EXPECT_EQ(c.b0, 1.0f);
        EXPECT_EQ(c.b1 + c.b2 + c.a1 + c.a2, 0.0f);
    }
    CQRFXCabFelwinVst felwin(nullptr);
    EXPECT_EQ(felwin.GetParameterDisplay(9), "0.100000");
    // The normalised value is negative because this float default lies below its range; it is
    // reported as it is and not clamped to 0.
    EXPECT_NEAR(felwin.GetParameter(9), -0.0206186f, 1e-6f);
}

// Covers the calls a host makes by index, including indices just outside 0 to 12: those give an
// empty text or 0, and setting one is harmless here.
TEST(CabinetEngine, ParameterInterface) {
    CQRFXCabPimlowVst cab(nullptr);
    int n = -1;
    cab.GetNumParameters(0, &n);
    EXPECT_EQ(n, 0);
    cab.GetNumParameters(1, &n);
    EXPECT_EQ(n, 13);
    // The value 99 marks the variable, so an unknown level can be seen to leave the caller's count
    // untouched.
    n = 99;
    cab.GetNumParameters(2, &n);
    EXPECT_EQ(n, 99);
    EXPECT_EQ(cab.GetParameterName(13), "");
    EXPECT_EQ(cab.GetParameterDisplay(-1), "");
    EXPECT_EQ(cab.GetParameter(13), 0.0f);
    cab.SetParameter(13, 1.0f, 0);
    // A positive offset stores the value but leaves the section as it was.
    const SEQCoefficients before = cab.Band(1);
    cab.SetParameter(5, 1.0f, 1);
    EXPECT_EQ(cab.GetParameterDisplay(5), "18.000000");
    EXPECT_EQ(cab.Band(1).b0, before.b0);
    CQRFXCabTd110ZrqVst td(nullptr);
    // The Gui setter takes the real value, here 9 dB, where SetParameter takes a normalised one.
    td.SetParameterFromGui(8, 9.0f);
    EXPECT_EQ(td.GetParameterString(8), "9.000000dB");
    EXPECT_NEAR(td.ParameterValue(11), -5.0f, 1e-5f);
    EXPECT_EQ(td.GetParameterString(0), "248Hz");
    float scale = 0.0f;
    cab.GetParameterDescription(2, 4, &scale);
    EXPECT_FLOAT_EQ(scale, 0.1f);
}

// One bad sample stays in the 20-tap history for twenty outputs, so the 40 samples cover both the
// affected stretch and the return. The bounds also hold where the response is forced to -1.
TEST(CabinetEngine, NanHoldsTheResponseAtMinusOneForTwentySamples) {
    CQRFXCabCorvellVst cab(nullptr);
    std::vector<float> in(40, 0.0f);
    in[0] = std::numeric_limits<float>::quiet_NaN();
    const auto out = Process(cab, in);
    for (float v : out) {
        ASSERT_FALSE(std::isnan(v));
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
    // After the burst the chain is clean again and returns to silence.
    const auto tail = Process(cab, std::vector<float>(44100, 0.0f));
    EXPECT_LT(std::fabs(tail.back()), 1e-5f);
}

// Compares bit for bit, so processing in place must read each input before its output overwrites
// it. Frame counts of 0 and -3 must return without moving the write counter.
TEST(CabinetEngine, InPlaceEqualsSeparateBuffersAndZeroFramesDoNothing) {
    CQRFXCabWexmoorVst a(nullptr), b(nullptr);
    std::vector<float> in(300);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.5f * std::sin(0.05f * float(i));
    const auto separate = Process(a, in);
    std::vector<float> buffer = in;
    float* io[1] = {buffer.data()};
    b.processReplacing(io, io, int(buffer.size()));
    EXPECT_EQ(buffer, separate);
    const uint32_t counter = a.WriteCounter();
    a.processReplacing(io, io, 0);
    a.processReplacing(io, io, -3);
    EXPECT_EQ(a.WriteCounter(), counter);
}

// After resume the twenty-tap history still holds samples of 0.8, so the first output for silent
// input is not zero. A resume that also wiped the history would fail here.
TEST(CabinetEngine, ClearKeepsTheResponseHistory) {
    CQRFXCabPimlowVst cab(nullptr);
    Process(cab, std::vector<float>(64, 0.8f));
    cab.resume();
    const auto after = Process(cab, std::vector<float>(8, 0.0f));
    EXPECT_NE(after[0], 0.0f);
}

TEST(CabinetModels, NamesAndIdsAreTheirOwn) {
    // A set drops duplicates, so its size equals the model count only when no two models share an
    // id.
    std::set<int32_t> ids;
    for (int m = 0; m < int(CabModel::Count); ++m) {
        CQRFXCabModelVst cab(nullptr, CabModel(m));
        std::string name, product;
        cab.GetEffectName(name);
        cab.GetProductString(product);
        EXPECT_EQ(name, CabModelDataOf(CabModel(m)).displayName);
        EXPECT_EQ(product, name);
        ids.insert(cab.getAeffect()->uniqueID);
        EXPECT_EQ(cab.GetModelType(), 0);
    }
    EXPECT_EQ(ids.size(), size_t(CabModel::Count));
}

// Five models list a low-band default below the band's 100 Hz minimum. The set-up applies
// every default through the parameter mapping, whose integer steps start at the minimum, so
// those low bands play at 100 Hz: the default is held to the range like any value set later
// (float parameters, mapped without steps, keep a default outside their range).
TEST(CabinetModels, LowBandDefaultsBelowTheMinimumPlayAtTheMinimum) {
    // hz is the default listed in the table, not the frequency the band plays at.
    struct Case {
        CabModel model;
        int hz;
    } cases[] = {{CabModel::Pimlow, 90},
                 {CabModel::Felwin, 73},
                 {CabModel::Merrow, 86},
                 {CabModel::Onyra, 90},
                 {CabModel::QelTm14, 94}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        EXPECT_FLOAT_EQ(CabModelDataOf(c.model).defaults[1], float(c.hz));
        CQRFXCabModelVst cab(nullptr, c.model);
        EXPECT_FLOAT_EQ(cab.ParameterValue(1), 100.0f);
        EXPECT_EQ(cab.GetParameterDisplay(1), "100");
        EXPECT_FLOAT_EQ(cab.GetParameter(1), 0.0f);
        // The section is captured as set up and compared after 100 Hz is set explicitly. An equal
        // b1 shows that the coefficients, and not just the displayed value, came from the clamped
        // frequency.
        const SEQCoefficients voiced = cab.Band(0);
        cab.SetParameterFromGui(1, 100.0f);
        EXPECT_FLOAT_EQ(cab.Band(0).b1, voiced.b1) << "the section is the one at 100 Hz";
    }
}
