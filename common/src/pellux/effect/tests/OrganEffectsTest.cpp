/*
 * Checks the rotary speaker, the vibrato chorus, the chorus flanger and the organ effect that
 * routes its parameters to the first two. The rotary speaker and the organ work on delay memory
 * owned by the test, which is allocated before Reset and Process run. Gains and speeds are read
 * through getters, and the audio checks compare whole blocks or their RMS.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectTestSupport.h"
#include "pellux/effect/BastelFxChorusFlanger.h"
#include "pellux/effect/BastelFxEPEffect.h"
#include "pellux/effect/BastelFxNewRotarySpeaker.h"
#include "pellux/effect/BastelFxVibratoChorus.h"

using namespace velmar::pellux::effect;
using namespace effect_test;

namespace {
// The memory is declared before the effect because members are built in that order and the
// effect's constructor needs it; destruction runs the other way round.
struct Rotary {
    SharedDelayMemory memory;
    BastelFxNewRotarySpeaker fx{memory};
    Rotary() {
        memory.Allocate();
        fx.Reset();
    }
};
} // namespace

TEST(RotarySpeaker, TheDefaultsGiveTheSpeakerSignalAlone) {
    Rotary r;
    EXPECT_EQ(r.fx.dryGain(), 0.0f);
    EXPECT_EQ(r.fx.wetGain(), 1.0f);
    // Opposite channels cancel in the mono sum: with no dry share the output stays silent.
    Stereo s(4000, 0.5f, -0.5f);
    r.fx.Process(s.io(), 4000);
    EXPECT_EQ(Rms(s.left), 0.0);
    Stereo t = Sine(8000, 500.0);
    r.fx.Process(t.io(), 8000);
    EXPECT_GT(Rms(t.left, 4000), 0.01);
    EXPECT_NE(t.left, t.right);
}

TEST(RotarySpeaker, SpeedZeroCreepsIntoTheStopWindowAndHolds) {
    Rotary r;
    r.fx.SetParameter(7, 0);
    EXPECT_EQ(r.fx.parameter(6), 0);
    EXPECT_EQ(r.fx.hornTargetSpeed(), 0.0f);
    Stereo s(44100);
    for (int i = 0; i < 30; ++i) r.fx.Process(s.io(), 44100);
    // The stop lies at minus half the spread, which puts the two mics at equal distances from
    // phase zero. The unsigned subtraction wraps where a signed one could overflow. With a spread
    // of 2^31, half a turn, stop is -2^30 and the other mic is at +2^30.
    const int32_t stop = int32_t(uint32_t(0) - uint32_t(r.fx.hornSpread())) >> 1;
    EXPECT_EQ(r.fx.hornPhase(), stop);
    // The two horn mics then sit at |x| = 0.5, symmetric.
    const float x1 = -float(r.fx.hornPhase()) / 2147483648.0f;
    const float x2 = -float(int32_t(uint32_t(r.fx.hornPhase()) + uint32_t(r.fx.hornSpread()))) / 2147483648.0f;
    EXPECT_NEAR(std::abs(x1), 0.5f, 1e-6f);
    EXPECT_NEAR(std::abs(x2), 0.5f, 1e-6f);
    r.fx.Process(s.io(), 1000);
    EXPECT_EQ(r.fx.hornPhase(), stop);
}

TEST(RotarySpeaker, EachSpeedPicksItsAccelerationPair) {
    Rotary r;
    // The setting is a percentage that blends two coefficients, and the power is applied to the
    // blend: 72 takes 0.72 x 0.999999404 + 0.28 x slow.
    auto k = [](int value, double slow) { return std::pow(value / 100.0 * 0.999999404 + (1 - value / 100.0) * slow, 1.08843541); };
    r.fx.SetParameter(7, 0);
    EXPECT_NEAR(r.fx.hornSmoothing(), k(72, 0.999916077), 1e-6);
    EXPECT_NEAR(r.fx.rotorSmoothing(), k(50, 0.999959946), 1e-6);
    r.fx.SetParameter(7, 64); // slow, from standstill: the "Dn Acc." pair
    EXPECT_EQ(r.fx.parameter(6), 1);
    EXPECT_NEAR(r.fx.hornSmoothing(), k(53, 0.999916077), 1e-6);
    EXPECT_NEAR(r.fx.rotorSmoothing(), k(68, 0.999959946), 1e-6);
    // The calls build on one another: this one comes from slow and not from standstill, so the
    // horn keeps the 53 setting and the rotor goes back to 50.
    r.fx.SetParameter(7, 127);
    EXPECT_NEAR(r.fx.hornSmoothing(), k(53, 0.999916077), 1e-6);
    EXPECT_NEAR(r.fx.rotorSmoothing(), k(50, 0.999959946), 1e-6);
    // The target is a speed per frame, so x 44100 makes it per second: 93 / 99 x 8.0566 = 7.57.
    EXPECT_NEAR(r.fx.hornTargetSpeed() * 44100.0f, (94 - 1) / 99.0f * 8.056640625f, 1e-4f);
    EXPECT_EQ(r.fx.SetParameter(3, 130), 2) << "Drive Gain wraps modulo 128";
    EXPECT_EQ(r.fx.SetParameter(5, 9), 9);
}

TEST(RotarySpeaker, ASequenceStartResetsBeforeItsFrame) {
    Rotary a, b;
    Stereo warm = Sine(6000, 300.0);
    a.fx.Process(warm.io(), 6000);
    std::vector<velmar::pelk::MidiMessage> ev = {SequenceStart(100)};
    a.fx.SetEvents(ev);
    Stereo sa = Sine(1000, 300.0), sb = Sine(900, 300.0, 0.5f, 100);
    a.fx.Process(sa.io(), 1000);
    b.fx.Reset();
    b.fx.Process(sb.io(), 900);
    for (size_t i = 0; i < 900; ++i) ASSERT_EQ(sa.left[i + 100], sb.left[i]) << i;
}

TEST(OrganEffect, RoutesToTheVibratoChorusAndTheRotarySpeakerAndResetsBoth) {
    SharedDelayMemory memory;
    BastelFxOrganEffect organ(memory);
    memory.Allocate();
    organ.Reset();
    // The organ returns what the child stored, so 64 comes back as preset 3.
    EXPECT_EQ(organ.SetParameter(2, 64), 3);
    EXPECT_EQ(organ.vibratoChorus().preset(), 3);
    EXPECT_EQ(organ.SetParameter(9, 127), 2);
    EXPECT_EQ(organ.rotarySpeaker().parameter(6), 2);
    EXPECT_EQ(organ.SetParameter(4, 127), 1);
    EXPECT_EQ(organ.rotarySpeaker().parameter(2), 1);
    EXPECT_EQ(organ.SetParameter(6, 50), 50) << "RSD Level reaches an id the speaker ignores";
    EXPECT_EQ(organ.SetParameter(10, 50), 0);
    // Messages stay with the composite: its children are not restarted by a sequence start.
    std::vector<velmar::pelk::MidiMessage> ev = {SequenceStart(0)};
    organ.SetEvents(ev);
    EXPECT_EQ(organ.vibratoChorus().eventList().size(), 0u);
    EXPECT_EQ(organ.rotarySpeaker().eventList().size(), 0u);
}

TEST(VibratoChorus, PresetsAndTheDryMonoShare) {
    BastelFxVibratoChorus vc;
    // The boundaries are those of value x 5 / 127 rounded to the nearest: 12 gives 0.47 and so 0,
    // 13 gives 0.51 and so 1, 115 gives 4.53 and so 5.
    for (auto [value, preset] : {std::pair{12, 0}, {13, 1}, {38, 1}, {39, 2}, {63, 2}, {64, 3}, {88, 3}, {89, 4}, {114, 4}, {115, 5}}) {
        EXPECT_EQ(vc.SetParameter(2, value), preset) << value;
        const bool chorus = preset % 2 == 1;
        EXPECT_EQ(vc.dryInTarget(), chorus ? 1.0f : 0.0f);
        EXPECT_EQ(vc.vibratoGainTarget(), chorus ? 0.775f : 1.0f);
    }
    // At full mix the dry input is replaced: both outputs are equal.
    vc.Reset();
    Stereo s = Sine(2000, 400.0);
    vc.Process(s.io(), 2000);
    EXPECT_EQ(s.left, s.right);
}

TEST(ChorusFlanger, DepthZeroIsDryAndChangesArriveAt64FrameBoundaries) {
    BastelFxChorusFlanger fx;
    fx.SetImmediate(true);
    fx.Reset();
    Stereo s = Sine(256, 500.0), in = Sine(256, 500.0);
    fx.Process(s.io(), 256);
    EXPECT_EQ(s.left, in.left);

    // At 32 the mix is full and the feedback still 0; one step more brings in feedback.
    EXPECT_EQ(BastelFxChorusFlanger::ValuesFor(0, 32).feedback, 0.0f);
    EXPECT_NEAR(BastelFxChorusFlanger::ValuesFor(0, 32).mix, 1.0f, 1e-4f);
    EXPECT_GT(BastelFxChorusFlanger::ValuesFor(0, 33).feedback, 0.0f);
    EXPECT_EQ(fx.SetParameter(4, 3), 0);

    // A value set between calls is taken over at the next boundary, the start of the next call.
    fx.SetParameter(3, 40);
    // The 256 frames above are four whole steps of 64, so the next frame is a boundary and a
    // single frame is enough to take the new value over.
    EXPECT_EQ(fx.active().mix, 0.0f);
    Stereo one = Sine(1, 500.0);
    fx.Process(one.io(), 1);
    EXPECT_EQ(fx.active().mix, BastelFxChorusFlanger::ValuesFor(0, 40).mix);
}
