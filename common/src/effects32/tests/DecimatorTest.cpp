// The two decimators: rates, masks, the gate and the parameter wrap.

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxDecimator.h"
#include "effects32/Q53710FxDecimator2.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace velmar::VstXEffect;

namespace {

using fx32test::setAll;

// Output of a held sample kept to 3 bits: a multiple of 8192 scaled by 32767/32768 once or twice.
bool nearMultipleOf8192(int v) {
    const int r = ((v % 8192) + 8192) % 8192;
    return r <= 4 || r >= 8188;
}

} // namespace

TEST(Fx32Decimator, HoldIncrementsAndSevenBitWrap) {
    EXPECT_EQ(Q53710FxDecimator::holdIncrement(0), 65534);
    EXPECT_EQ(Q53710FxDecimator::holdIncrement(64), 17247);
    EXPECT_EQ(Q53710FxDecimator::holdIncrement(127), 1486);

    Q53710FxDecimator mono;
    Q53710FxDecimator2 stereo;
    for (Q53710FxEffector* fx : {static_cast<Q53710FxEffector*>(&mono), static_cast<Q53710FxEffector*>(&stereo)}) {
        EXPECT_EQ(fx->SetParameter(1, 128), 0);
        EXPECT_EQ(fx->getParameter(1), 0);
        EXPECT_EQ(fx->SetParameter(1, -1), 127);
        EXPECT_EQ(fx->getParameter(1), 127);
        EXPECT_EQ(fx->SetParameter(fx->getNumParameter() + 1, 5), 0);
        EXPECT_STREQ(fx->getParameterDescription(0)->name, "INVALID");
        EXPECT_EQ(fx->getMemorySize(), 0u);
    }
    EXPECT_STREQ(mono.getName(), "Decimator");
    EXPECT_STREQ(mono.getParameterDescription(3)->name, "Output Level");
    EXPECT_EQ(mono.getValueExpression(9, 3), "");
    EXPECT_STREQ(stereo.getName(), "Q53710FxDecimator2");
}

TEST(Fx32Decimator, OpenGatePassesTheMonoSumAndAQuietInputNeverOpensIt) {
    Q53710FxDecimator fx;
    setAll(fx, {0, 0, 127, 127});
    fx32test::Stereo s = fx32test::sine(8820, 300.0, 8000.0, 450.0);
    const fx32test::Stereo in = s;
    fx32test::run(fx, s);
    EXPECT_EQ(s.left, s.right);
    for (size_t i = 4410; i < s.size(); ++i) {
        const int sum = (in.left[i] + in.right[i]) >> 1;
        // Gate gain settles at 32760; the held sample lags by at most one frame.
        const int previous = (in.left[i - 1] + in.right[i - 1]) >> 1;
        ASSERT_LE(std::min(std::abs(s.left[i] - sum), std::abs(s.left[i] - previous)), 3 + std::abs(sum) / 500) << i;
    }

    Q53710FxDecimator quiet;
    setAll(quiet, {0, 0, 127, 127});
    fx32test::Stereo q = fx32test::sine(8820, 300.0, 40.0);
    fx32test::run(quiet, q);
    EXPECT_EQ(fx32test::peak(q), 0);

    Q53710FxDecimator half;
    setAll(half, {0, 0, 127, 64});
    fx32test::Stereo d = fx32test::sine(8820, 300.0, 40.0);
    fx32test::run(half, d);
    EXPECT_NEAR(fx32test::peak(d), 20, 2); // the dry half of the mono sum still passes
}

TEST(Fx32Decimator, BitMaskQuantisesTheHeldSample) {
    Q53710FxDecimator fx;
    setAll(fx, {0, 127, 127, 127});
    fx32test::Stereo s = fx32test::sine(8820, 200.0, 20000.0);
    fx32test::run(fx, s);
    for (size_t i = 4410; i < s.size(); ++i)
        ASSERT_TRUE(nearMultipleOf8192(s.left[i])) << s.left[i];
}

TEST(Fx32Decimator2, RateTableTextsAndTheSixtyFourFrameHandOver) {
    const auto& t = Q53710FxDecimator2::kRateTable;
    EXPECT_EQ(t[0], 1486);
    EXPECT_EQ(t[63], 6041);
    EXPECT_EQ(t[122], 18570);
    EXPECT_EQ(t[123], 23000);
    EXPECT_EQ(t[127], 65535);

    Q53710FxDecimator2 fx;
    EXPECT_EQ(fx.getValueExpression(3, 120), "3");
    EXPECT_EQ(fx.getValueExpression(3, 0), "16");
    EXPECT_EQ(fx.getValueExpression(1, 0), "44100");
    EXPECT_EQ(fx.getValueExpression(1, 64), "4065.13");
    EXPECT_EQ(fx.getValueExpression(1, 127), "999.963");
    EXPECT_EQ(fx.getValueExpression(2, 77), "77");

    // A new Frequency goes live at a coefficient step of the render thread, not at the write.
    fx32test::Stereo s(64);
    fx32test::run(fx, s);
    EXPECT_EQ(fx.getActiveIncrement(), 6041);
    fx.SetParameter(1, 0);
    EXPECT_EQ(fx.getActiveIncrement(), 6041);
    fx32test::run(fx, s);
    EXPECT_EQ(fx.getActiveIncrement(), 65535);
}

TEST(Fx32Decimator2, HoldsSamplesAtTheRateAndMixesDryWet) {
    Q53710FxDecimator2 fx;
    setAll(fx, {127, 127, 0}); // 1486 per sample: a new sample every 44.1 frames
    fx32test::Stereo s = fx32test::sine(4410, 100.0, 10000.0);
    fx32test::run(fx, s);
    int changes = 0;
    for (size_t i = 1; i < s.size(); ++i)
        changes += s.left[i] != s.left[i - 1];
    EXPECT_NEAR(changes, 100, 2);

    // Dry/Wet 0 returns the input exactly (with -32768 kept within range).
    Q53710FxDecimator2 dry;
    setAll(dry, {127, 0, 0});
    const fx32test::Stereo in = fx32test::noise(2000, 30000);
    fx32test::Stereo out = in;
    fx32test::run(dry, out);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], (32767 * in.left[i]) >> 15);

    // The Bit parameter reduces the held samples: 3 bits leave multiples of 8192.
    Q53710FxDecimator2 crushed;
    setAll(crushed, {0, 127, 127});
    fx32test::Stereo c = fx32test::sine(2000, 100.0, 20000.0);
    fx32test::run(crushed, c);
    for (size_t i = 0; i < c.size(); ++i)
        ASSERT_TRUE(nearMultipleOf8192(c.left[i])) << c.left[i];
}
