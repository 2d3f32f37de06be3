/*
 * Tests what the effect models share: coefficient functions, event timing, the input guard, the
 * SDK-style calls, the bypass model and the vector kernels. A bare subclass reaches the base's own
 * functions, while the Pimlow cabinet stands in where real parameters are needed. The kernels are
 * compared with a plain reference on random data, bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "models/CQRFXCabModels.h"
#include "models/CQRFXVst.h"
#include "models/ModelKernels.h"

using namespace velmar::tallock;

namespace {

// A model with nothing of its own, to reach the base's coefficient functions.
class PlainModel final : public CQRFXVst {
public:
    // The base works in memory that the subclass has to request; kHeadWords asks for the base's
    // part alone, as this model adds no state.
    PlainModel() : CQRFXVst(nullptr) { AllocateDspRam(kHeadWords); }
    void Process(float**, float**, int) override {}
    void ProcessReplacing(float**, float**, int) override {}
};

} // namespace

// The coefficient is computed again by UpdateParamIntCoef after the rate is set. A higher rate
// moves it closer to 1, since each sample then covers less time. DspSampleRate still reports 44100
// after the change to 48000.
TEST(ModelBase, SmoothingCoefficientFollowsTheRate) {
    PlainModel m;
    EXPECT_NEAR(m.SmoothingCoefficient(), 0.9960917f, 1e-7f);
    m.setSampleRate(48000.0f);
    m.UpdateParamIntCoef();
    EXPECT_NEAR(m.SmoothingCoefficient(), 0.9964087f, 1e-7f);
    EXPECT_FLOAT_EQ(m.DspSampleRate(), 44100.0f);
}

// Events are not queued: a positive offset is dropped and leaves the target alone, while zero and
// negative offsets store at once.
TEST(ModelBase, EventsStoreOnlyAtOffsetZeroOrBelow) {
    float target = 1.0f;
    CQRFXVst::AddEventFloat(5, &target, 2.0f);
    EXPECT_EQ(target, 1.0f);
    CQRFXVst::AddEventFloat(0, &target, 3.0f);
    EXPECT_EQ(target, 3.0f);
    CQRFXVst::AddEventFloat(-1, &target, 4.0f);
    EXPECT_EQ(target, 4.0f);
}

TEST(ModelBase, PeakSectionAtZeroGainIsTheIdentity) {
    PlainModel m;
    for (float f : {20.0f, 1000.0f, 18000.0f})
        for (float q : {0.1f, 1.0f, 10.0f}) {
            // The fields start at 9, so a coefficient the function failed to write would show.
            SEQCoefficients c{9, 9, 9, 9, 9};
            m.CalculatePEqCoeffs(f, 0.0f, q, &c);
            EXPECT_EQ(c.b0, 1.0f);
            EXPECT_EQ(c.b1, 0.0f);
            EXPECT_EQ(c.b2, 0.0f);
            EXPECT_EQ(c.a1, 0.0f);
            EXPECT_EQ(c.a2, 0.0f);
        }
}

// The guard takes its argument by reference and also writes the result back. Magnitudes below
// about 4.66e-10 become 0 and that value itself is kept, so 4.0e-10 is cleared. The case 1e-40 is
// a subnormal, which can slow float arithmetic badly.
TEST(ModelBase, InputGuardZeroesTinySamplesInTheCallersBuffer) {
    const float cases[][2] = {{4.656613e-10f, 4.656613e-10f},
                              {4.0e-10f, 0.0f},
                              {-0.0f, 0.0f},
                              {1e-40f, 0.0f},
                              {-3.0e-10f, 0.0f},
                              {0.25f, 0.25f}};
    for (const auto& c : cases) {
        float x = c[0];
        EXPECT_EQ(GuardInput(x), c[1]) << c[0];
        EXPECT_EQ(x, c[1]);
    }
}

TEST(ModelBase, VendorCommandsReachTheModelLevelAndUnknownOnesDoNothing) {
    cabinet::CQRFXCabPimlowVst cab(nullptr);
    float out = -5.0f;
    // An unknown command returns 0 and leaves the output as it was, here at -5.
    EXPECT_EQ(cab.vendorSpecific(13, 0, &out, 0.0f), 0);
    EXPECT_EQ(out, -5.0f);
    cab.vendorSpecific(1, 0, &out, 0.0f);
    EXPECT_FLOAT_EQ(out, 60.0f);
    int count = -1;
    cab.vendorSpecific(5, 1, &count, 0.0f);
    EXPECT_EQ(count, 13);
    char text[8];
    cab.vendorSpecific(3, 0, text, 0.0f);
    EXPECT_STREQ(text, "60Hz");
    cab.vendorSpecific(11, 0, nullptr, 0.0f);
    EXPECT_FALSE(cab.IsDspRamInitialized());
    cab.vendorSpecific(9, 0, nullptr, 0.0f);
    EXPECT_TRUE(cab.IsDspRamInitialized());
}

TEST(ModelBase, SdkTextsKeepTheirLimitsAndVendor) {
    cabinet::CQRFXCabPimlowVst cab(nullptr);
    cab.SetParameterFromGui(2, 9.0f);
    EXPECT_EQ(cab.GetParameterDisplay(2), "9.000000");
    // The string form has eight characters, but the SDK call writes seven and the terminator, so
    // 9.000000 loses its last digit.
    char text[64];
    cab.getParameterDisplay(2, text);
    EXPECT_STREQ(text, "9.00000");
    cab.getVendorString(text);
    EXPECT_STREQ(text, "QEL");
    cab.getEffectName(text);
    EXPECT_STREQ(text, "CAB PIMLOW");
    EXPECT_EQ(cab.getVendorVersion(), 16777216);
    cab.getProgramName(text);
    EXPECT_STREQ(text, "Default");
}

TEST(ModelBase, BypassCopiesBothChannelsAlsoInPlace) {
    auto bypass = MakeBypassModel();
    EXPECT_EQ(bypass->getAeffect()->uniqueID, 10);
    std::vector<float> l{1, 2, 3}, r{-1, -2, -3}, ol(3, 0.0f), orr(3, 0.0f);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    bypass->processReplacing(in, out, 3);
    EXPECT_EQ(ol, l);
    EXPECT_EQ(orr, r);
    // Input and output are the same pointers here, so the copy must leave the samples unchanged.
    bypass->processReplacing(in, in, 3);
    EXPECT_EQ(l, (std::vector<float>{1, 2, 3}));
    bypass->process(in, out, 0);
}

// Exact equality means the vector code must add in the same order as the reference, because float
// addition rounds differently when regrouped. The fixed seed makes a failing trial repeatable.
TEST(ModelKernels, VectorFormsEqualThePortableReference) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int trial = 0; trial < 200; ++trial) {
        float taps[20], values[20], a[4], b[4];
        for (int i = 0; i < 20; ++i) {
            taps[i] = d(rng);
            values[i] = d(rng);
        }
        EXPECT_EQ(kernels::DotVector(taps, values, 5), kernels::DotReference(taps, values, 5));
        EXPECT_EQ(kernels::DotVector(taps, values, 4), kernels::DotReference(taps, values, 4));
        kernels::InterpolateVector(taps, values, a);
        kernels::InterpolateReference(taps, values, b);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(a[k], b[k]);
    }
}
