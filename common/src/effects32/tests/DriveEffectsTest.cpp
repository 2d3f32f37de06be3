// Drive and the two distortions: shaper and gain figures, the quiet drive
// path, the post-equaliser and the mono type's left-only input.

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxDistortion.h"
#include "effects32/Q53710FxDrive.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmar::VstXEffect;

namespace {

using fx32test::setAll;

} // namespace

TEST(Fx32Drive, ShaperAndGainFigures) {
    // Full drive peaks at 10240 around 20480; the truncating Q15 products give
    // 10241 there and a top a few units flat.
    int32_t peak = 0;
    for (int32_t x = 0; x <= 32767; ++x)
        peak = std::max(peak, Q53710FxDrive::shape(x, 0));
    EXPECT_NEAR(peak, 10240, 2);
    EXPECT_EQ(Q53710FxDrive::shape(20480, 0), 10241);
    EXPECT_EQ(Q53710FxDrive::shape(32767, 0), 6556);
    EXPECT_EQ(Q53710FxDrive::shape(-20480, 0), -10240);
    EXPECT_EQ(Q53710FxDrive::shape(15000, 19660), 15000);
    EXPECT_EQ(Q53710FxDrive::outputGain(0), 1279);
    EXPECT_EQ(Q53710FxDrive::outputGain(127), 32767);
    EXPECT_EQ(Q53710FxDistortionChain::gain(0), 1489);
    EXPECT_EQ(Q53710FxDistortionChain::gain(127), 32767);
    EXPECT_EQ(Q53710FxDistortionChain::level(0), 1279);
    EXPECT_EQ(Q53710FxDistortionChain::level(127), 32767);

    // The shaper peaks at 2^29 for t = 2^30 and folds back beyond.
    const int64_t peakDrive = (int64_t{1} << 30) * 32768 / 26624;
    EXPECT_NEAR(static_cast<double>(Q53710FxDistortionChain::shape(peakDrive)), 536870912.0, 4.0);
    EXPECT_LT(Q53710FxDistortionChain::shape(2147483647), Q53710FxDistortionChain::shape(peakDrive) * 2 / 3);

    Q53710FxDrive drive;
    EXPECT_STREQ(drive.getParameterDescription(3)->name, "INVALID");
    EXPECT_EQ(drive.SetParameter(2, 900), 127);
    Q53710FxDistortion distortion;
    EXPECT_EQ(distortion.getValueExpression(3, 21), "200");
    EXPECT_EQ(distortion.getValueExpression(5, 50), "8000");
    EXPECT_EQ(distortion.getValueExpression(7, 40), "4.0");
    EXPECT_EQ(distortion.getValueExpression(6, -24), "-24");
    EXPECT_EQ(distortion.SetParameter(4, 12), 8);
    EXPECT_EQ(Q53710FxDistortionChain::equaliser(50, 0, 40), (std::array<int64_t, 5>{536870911, 0, 0, 0, 0}));
    EXPECT_EQ(Q53710FxDistortionChain::hpfCoefTbl_[0], (std::array<int32_t, 2>{32744, 32721}));
}

TEST(Fx32Drive, AtZeroDriveAQuietSumPassesUnshapedAndFullDriveShapes) {
    Q53710FxDrive fx;
    setAll(fx, {0, 127});
    fx32test::Stereo s = fx32test::sine(4410, 300.0, 15000.0, 500.0);
    const fx32test::Stereo in = s;
    fx32test::run(fx, s);
    for (size_t i = 3000; i < s.size(); ++i) { // the clipper threshold has risen to 19660 by then
        const int sum = (in.left[i] + in.right[i]) >> 1;
        ASSERT_EQ(s.left[i], (sum * 32767) >> 15) << i;
        ASSERT_EQ(s.right[i], s.left[i]);
    }

    Q53710FxDrive hot;
    setAll(hot, {127, 127});
    fx32test::Stereo loud = fx32test::sine(44100, 200.0, 30000.0);
    fx32test::run(hot, loud);
    EXPECT_TRUE(fx32test::inRange(loud));
    EXPECT_LT(fx32test::peak(loud, 22050), 20000); // the clipper folds the peaks down
    EXPECT_GT(fx32test::peak(loud, 22050), 5000);
}

TEST(Fx32Distortion, PostEqualiserCutsAtItsFrequencyAndTheMonoTypeIgnoresTheRight) {
    // Gain 127 without shift keeps the shaper nearly linear for a quiet input,
    // so the chain's response is the equaliser's: -12 dB at 8 kHz.
    const auto gainAt = [](double hz, int32_t eqGain) {
        Q53710FxStereoDistortion fx;
        setAll(fx, {127, 127, 0, 0, 50, eqGain, 40});
        return fx32test::gainDb(fx, hz, 1000.0);
    };
    const double reference = gainAt(1000.0, -24);
    EXPECT_NEAR(gainAt(8000.0, -24) - reference, -12.0, 0.6);
    EXPECT_NEAR(gainAt(8000.0, 0) - gainAt(1000.0, 0), 0.0, 0.3);
    EXPECT_NEAR(gainAt(8000.0, 24) - gainAt(1000.0, 24), 12.0, 0.6);

    Q53710FxDistortion a, b;
    setAll(a, {64, 100, 21, 6, 50, -24, 40});
    setAll(b, {64, 100, 21, 6, 50, -24, 40});
    fx32test::Stereo x = fx32test::sine(4410, 220.0, 20000.0);
    fx32test::Stereo y = x;
    y.right = fx32test::noise(4410, 30000).right;
    fx32test::run(a, x);
    fx32test::run(b, y);
    EXPECT_EQ(x.left, y.left);
    EXPECT_EQ(x.left, x.right);

    // Full scale with every gain at its top stays in range.
    Q53710FxStereoDistortion hot;
    setAll(hot, {127, 127, 0, 8, 50, 32, 10});
    fx32test::Stereo loud = fx32test::noise(22050, 32767);
    fx32test::run(hot, loud);
    EXPECT_TRUE(fx32test::inRange(loud));
}
