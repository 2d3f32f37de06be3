// The three reverbs: their coefficient figures, a dry path that stays exact,
// and tails that grow with the reverb time and die away.

#include "Fx32TestSignal.h"

#include "effects32/Q53710FxCombReverb.h"
#include "effects32/Q53710FxMemoryManager.h"
#include "effects32/Q53710FxReverbSmoothHall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace velmar::VstXEffect;

namespace {

// Energy of the reverberated part of a short burst, in the given window after it.
double tailEnergy(Q53710FxMemoryManager& memory, Q53710FxEffector& fx, size_t from, size_t to) {
    // The effect is registered with the manager before Reset, so that Reset has the delay memory
    // it is to clear.
    memory.addMemoryUser(&fx);
    fx.Reset();
    // The buffer runs to the end of the window and holds the burst in its first 441 frames. `to`
    // must be at least 441 for the copies to fit, and `from` at least 441 to keep the dry burst
    // out of the sum.
    fx32test::Stereo s(to);
    const fx32test::Stereo burst = fx32test::noise(441, 12000, 3);
    std::copy(burst.left.begin(), burst.left.end(), s.left.begin());
    std::copy(burst.right.begin(), burst.right.end(), s.right.begin());
    fx32test::run(fx, s);
    double e = 0;
    for (size_t i = from; i < to; ++i)
        e += double(s.left[i]) * s.left[i] + double(s.right[i]) * s.right[i];
    return e;
}

// Numbers the values from parameter 1 upwards in list order, so {100, 0, 127} sets parameter 1 to
// 100, parameter 2 to 0 and parameter 3 to 127.
template <class Fx> std::unique_ptr<Fx> withParameters(std::initializer_list<int32_t> values) {
    auto fx = std::make_unique<Fx>();
    int32_t id = 1;
    for (int32_t v : values)
        fx->SetParameter(id++, v);
    return fx;
}

} // namespace

TEST(Fx32Reverb, CoefficientFigures) {
    EXPECT_EQ(Q53710FxCombReverb::feedback(0), 20480);
    EXPECT_EQ(Q53710FxCombReverb::feedback(127), 30719);
    EXPECT_EQ(Q53710FxReverbSmoothHall::preDelaySamples(0), 1);
    // 10 ms at 44100 Hz is 441 samples, and one more makes 442; 200 gives 8820 + 1 in the same
    // way.
    EXPECT_EQ(Q53710FxReverbSmoothHall::preDelaySamples(10), 442);
    EXPECT_EQ(Q53710FxReverbSmoothHall::preDelaySamples(200), 8821);

    Q53710FxReverbSmoothHall hall;
    EXPECT_EQ(hall.getTankTaps(), (std::array<uint32_t, 4>{6525, 6084, 5467, 5070}));
    EXPECT_EQ(hall.getDiffuserTaps(), (std::array<uint32_t, 4>{1281, 2391, 1699, 1042}));
    // Lane 0 is 6525 samples long, 0.148 s at 44100 Hz. To lose 60 dB in 10 s each pass keeps
    // 10^(-3 * 0.148 / 10) = 0.903, which is 29583 in Q15.
    EXPECT_EQ(hall.getFeedbackTable(0, 127), 29583);
    EXPECT_LT(hall.getFeedbackTable(1, 127), 0);
    EXPECT_LT(hall.getFeedbackTable(3, 127), 0);
    EXPECT_GT(hall.getFeedbackTable(2, 127), 0);
    // Time 0 decays by 60 dB in 0.1 s: lane 0 loses 60 dB over 0.1 / 0.148 passes.
    EXPECT_NEAR(hall.getFeedbackTable(0, 0) / 32767.0, std::pow(10.0, -3.0 * 0.14795834 / 0.1), 1e-3);
    EXPECT_EQ(hall.getMemorySize(), 262144u);

    // HiDamp 20001 switches damping off; 20000 gives d = 0.0579.
    hall.SetParameter(4, 20001);
    hall.UpdateCoef();
    EXPECT_EQ(hall.getDampingCoefficients(), (std::array<int16_t, 4>{0, 0, 0, 0}));
    // SetParameter returns the value after limiting, so 25000 comes back as the top value, 20001.
    EXPECT_EQ(hall.SetParameter(4, 25000), 20001);
    hall.SetParameter(4, 20000);
    hall.UpdateCoef();
    EXPECT_NEAR(hall.getDampingCoefficients()[0], 0.0579 * 32767, 10);
    // Lane 3 has the shortest tap, 5070 against 6525 for lane 0, and so takes less damping on each
    // pass.
    EXPECT_LT(hall.getDampingCoefficients()[3], hall.getDampingCoefficients()[0]);
    hall.SetParameter(3, 10);
    hall.UpdateCoef();
    EXPECT_EQ(hall.getPreDelay(), 442);

    Q53710FxReverb reverb;
    EXPECT_EQ(reverb.getMemorySize(), 20480u);
    EXPECT_EQ(reverb.getParameter(2), 63);
    EXPECT_EQ(reverb.SetParameter(2, 300), 127);
    EXPECT_EQ(reverb.SetParameter(4, 3), 0);
    Q53710FxRoomReverb room;
    EXPECT_EQ(room.getParameter(2), 32);
    EXPECT_STREQ(room.getName(), "Room Reverb");
}

TEST(Fx32Reverb, ZeroLevelLeavesTheDryPathExact) {
    const fx32test::Stereo in = fx32test::noise(6000, 32768, 5);
    // The level is the third parameter of the first two reverbs but the second of the hall, so the
    // zero stands in a different place in the last list.
    std::unique_ptr<Q53710FxEffector> effects[] = {
        withParameters<Q53710FxReverb>({127, 127, 0}),
        withParameters<Q53710FxRoomReverb>({127, 127, 0}),
        withParameters<Q53710FxReverbSmoothHall>({127, 0, 10, 7080, 127}),
    };
    for (auto& fx : effects) {
        SCOPED_TRACE(fx->getName());
        Q53710FxMemoryManager memory;
        memory.addMemoryUser(fx.get());
        fx->Reset();
        fx32test::Stereo out = in;
        fx32test::run(*fx, out);
        for (size_t i = 0; i < in.size(); ++i) {
            // An input of -32768 comes out as -32767, the lower limit of the output; every other
            // sample must be unchanged.
            ASSERT_EQ(out.left[i], std::max<int16_t>(in.left[i], -32767)) << i;
            ASSERT_EQ(out.right[i], std::max<int16_t>(in.right[i], -32767)) << i;
        }
    }
}

TEST(Fx32Reverb, TailsGrowWithTheTimeAndDieAway) {
    // Compares the energy between window and 2 * window frames after the start: 0.2 to 0.4 s for a
    // window of 8820, 0.5 to 1 s for 22050.
    const auto check = [](std::unique_ptr<Q53710FxEffector> shortFx, std::unique_ptr<Q53710FxEffector> longFx,
                          size_t window) {
        SCOPED_TRACE(shortFx->getName());
        Q53710FxMemoryManager memory;
        const double shortTail = tailEnergy(memory, *shortFx, window, 2 * window);
        const double longTail = tailEnergy(memory, *longFx, window, 2 * window);
        EXPECT_GT(shortTail, 0.0);
        // Four times the energy means at least twice the RMS amplitude.
        EXPECT_GT(longTail, 4 * shortTail);
        // Long after the burst (the longest decay is 10 s to -60 dB) the tail has died away.
        fx32test::Stereo silence(44100 * 20);
        // The long effect runs on without a Reset, so this is the rest of the same tail. 20 s at
        // 60 dB per 10 s takes it down by about 120 dB.
        fx32test::run(*longFx, silence);
        EXPECT_LE(fx32test::peak(silence, silence.size() - 4410), 1);
    };
    check(withParameters<Q53710FxReverb>({100, 0, 127}), withParameters<Q53710FxReverb>({100, 127, 127}), 8820);
    check(withParameters<Q53710FxRoomReverb>({100, 0, 127}), withParameters<Q53710FxRoomReverb>({100, 127, 127}),
          8820);
    // In the hall the time is parameter 1, so the short and long versions differ in the first
    // value, not the second.
    check(withParameters<Q53710FxReverbSmoothHall>({0, 127, 10, 7080, 127}),
          withParameters<Q53710FxReverbSmoothHall>({127, 127, 10, 7080, 127}), 22050);
}

TEST(Fx32Reverb, ResetClearsTheMemoryButKeepsThePosition) {
    Q53710FxReverb fx;
    Q53710FxMemoryManager memory;
    memory.addMemoryUser(&fx);
    fx.Reset();
    fx32test::Stereo s = fx32test::noise(1000, 10000);
    fx32test::run(fx, s);
    const int32_t position = fx.getWritePosition();
    // The position starts at 0 and moves on by one per frame.
    EXPECT_EQ(position, 1000);
    fx.Reset();
    EXPECT_EQ(fx.getWritePosition(), position);
    fx32test::Stereo silence(4000);
    fx32test::run(fx, silence);
    // The input is silent, so a peak above 0 could only be noise left from before the second
    // Reset.
    EXPECT_EQ(fx32test::peak(silence), 0);
}
