// The two-band equalisers and the compressor: shelf gains at the band edges,
// the flat setting, the mono sum, and the compressor's gain, level and DC block.

#include "Fx32TestSignal.h"

#include "effects32/Q53710Fx2BandEQ.h"
#include "effects32/Q53710FxCompressor.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace velmar::VstXEffect;

namespace {

using fx32test::setAll;

double eqGain(std::initializer_list<int32_t> values, double hz) {
    Q53710FxStereo2BandEQ fx;
    setAll(fx, values);
    return fx32test::gainDb(fx, hz, 1000.0);
}

} // namespace

TEST(Fx32TwoBandEQ, ShelvesReachSixteenDecibelsAtTheirEndsAndZeroIsFlat) {
    EXPECT_EQ(Q53710Fx2BandEQ::lowShelf(24, 0).c0, 16383);
    EXPECT_EQ(Q53710Fx2BandEQ::highShelf(14, 0).c0, 8191);
    for (double hz : {40.0, 1000.0, 15000.0})
        EXPECT_NEAR(eqGain({24, 0, 14, 0}, hz), 0.0, 0.05) << hz;

    EXPECT_NEAR(eqGain({33, 32, 0, 0}, 25.0), 16.0, 0.6);
    EXPECT_NEAR(eqGain({33, 32, 25, 0}, 20000.0), 0.0, 0.3);
    EXPECT_NEAR(eqGain({33, -32, 25, 0}, 25.0), -16.0, 0.6);
    EXPECT_NEAR(eqGain({0, 0, 0, -32}, 20000.0), -16.0, 0.6);
    Q53710FxStereo2BandEQ highCut;
    setAll(highCut, {24, 0, 0, -32});
    fx32test::Stereo dc(44100, 8000);
    fx32test::run(highCut, dc);
    EXPECT_NEAR(dc.left.back(), 8000, 120); // 0 Hz passes, within the 0.15 dB of the quantised pole
    EXPECT_NEAR(eqGain({0, 0, 0, 32}, 20000.0), 16.0, 0.6);

    Q53710FxMono2BandEQ mono;
    EXPECT_EQ(mono.getValueExpression(1, 24), "315");
    EXPECT_EQ(mono.getValueExpression(3, 14), "5600");
    EXPECT_EQ(mono.getValueExpression(2, -7), "-7");
    EXPECT_EQ(mono.SetParameter(2, 99), 32);
    EXPECT_EQ(mono.SetParameter(5, 1), 0);
    mono.SetParameter(2, 0);
    mono.Reset();
    const fx32test::Stereo in = fx32test::sine(4410, 300.0, 10000.0, 470.0);
    fx32test::Stereo out = in;
    fx32test::run(mono, out);
    EXPECT_EQ(out.left, out.right);
    // The flat setting carries the mono sum at its level (within the coefficient rounding).
    std::vector<int16_t> sum(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        sum[i] = static_cast<int16_t>((in.left[i] + in.right[i]) >> 1);
    for (const double hz : {300.0, 470.0})
        EXPECT_NEAR(fx32test::amplitudeAt(out.left, hz, 441, in.size()) / fx32test::amplitudeAt(sum, hz, 441, in.size()),
                    1.0, 0.006) << hz;
}

TEST(Fx32Compressor, GainRisesLevelsPeaksAndBlocksDc) {
    EXPECT_EQ(Q53710FxCompressor::sensitivity(0), 64);
    EXPECT_EQ(Q53710FxCompressor::sensitivity(127), 1022);
    EXPECT_EQ(Q53710FxCompressor::attack(127), 3275);

    // From silence the gain climbs to its ceiling in steps of 16 (32768 / S), less
    // its own small decay: about 4 samples at Sensitivity 0 and 64 at 127.
    for (const auto& [sens, samples] : {std::pair{0, 4}, std::pair{127, 64}}) {
        Q53710FxCompressor fx;
        setAll(fx, {sens, 0, 100});
        fx32test::Stereo s(static_cast<size_t>(samples - 1));
        fx32test::run(fx, s);
        EXPECT_LT(fx.getGain(), 32767) << sens;
        fx32test::Stereo more(3);
        fx32test::run(fx, more);
        EXPECT_EQ(fx.getGain(), 32767) << sens;
    }

    // Loud and quiet inputs both come out with peaks near 8192.
    for (const double level : {4000.0, 16000.0}) {
        Q53710FxCompressor fx;
        setAll(fx, {127, 64, 100});
        fx32test::Stereo s = fx32test::sine(44100, 220.0, level);
        fx32test::run(fx, s);
        EXPECT_NEAR(fx32test::peak(s, 22050), 8192, 1200) << level;
        EXPECT_EQ(s.left, s.right);
    }

    // A DC input is removed; Output Level 0 silences, 127 doubles.
    Q53710FxCompressor dc;
    setAll(dc, {0, 0, 100});
    fx32test::Stereo constant(44100, 5000);
    fx32test::run(dc, constant);
    EXPECT_LE(fx32test::peak(constant, 40000), 1);

    const auto outputPeak = [](int32_t outputLevel) {
        Q53710FxCompressor fx;
        setAll(fx, {0, 0, outputLevel});
        fx32test::Stereo s = fx32test::sine(8820, 1000.0, 2000.0);
        fx32test::run(fx, s);
        return fx32test::peak(s, 4410);
    };
    EXPECT_EQ(outputPeak(0), 0);
    EXPECT_NEAR(outputPeak(127), 2 * outputPeak(100), 4);
    EXPECT_EQ(Q53710FxCompressor().getValueExpression(4, 1), "");
}
