/*
 * Checks the Clav EQ, the Tone EQ and the Qel Wah, in good part through measured gain.
 * GainDbFromReset resets the effect before it measures, so the tests change parameters first and
 * call it afterwards. The wah test instead carries one effect through a tone and then a long
 * silence, so each of its blocks depends on the ones before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EffectTestSupport.h"
#include "pellux/effect/BastelFxClavEQ.h"
#include "pellux/effect/BastelFxEPQelWah.h"
#include "pellux/effect/BastelFxToneEQ.h"

using namespace velmar::pellux::effect;
using velmar::pellux::effect::ClavEQImpl::BastelFxClavEQ;
using velmar::pellux::effect::EPQelWahImpl::BastelFxEPQelWah;
using velmar::pellux::effect::ToneEQImpl::BastelFxToneEQ;
using namespace effect_test;

namespace {
// Runs one second of a sine through the effect and compares the RMS of the second half, which
// leaves out the start-up transient. The input level is read before Process because the block is
// overwritten.
double GainDbFromReset(BastelEffect& fx, double hz) {
    fx.Reset();
    Stereo s = Sine(44100, hz, 0.1f);
    const double in = Rms(s.left, 22050);
    fx.Process(s.io(), 44100);
    return 20.0 * std::log10(Rms(s.left, 22050) / in);
}
} // namespace

TEST(ClavEQ, AllFourSwitchesPassTheStereoInputUntouched) {
    BastelFxClavEQ eq;
    for (int id = 2; id <= 5; ++id) EXPECT_EQ(eq.SetParameter(id, 32), 1);
    // Each switch is one bit, so all four on give 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(eq.combination(), 15);
    Stereo s = Sine(1000, 300.0), in = Sine(1000, 300.0);
    eq.Process(s.io(), 1000);
    EXPECT_EQ(s.left, in.left);
    EXPECT_EQ(s.right, in.right);
}

TEST(ClavEQ, NoSwitchCutsByTheOutputGainAndTwoBroadBands) {
    BastelFxClavEQ eq;
    EXPECT_EQ(eq.combination(), 0);
    EXPECT_FLOAT_EQ(eq.outputGainTarget(), 0.0158489291f);
    EXPECT_NEAR(20.0 * std::log10(eq.outputGainTarget()), -36.0, 1e-4);
    EXPECT_LT(GainDbFromReset(eq, 1000.0), -36.0);
    EXPECT_EQ(eq.SetParameter(3, 31), 0);
    // Another combination sends the filtered mono sum to both channels.
    eq.SetParameter(2, 127);
    eq.Reset();
    Stereo s = Sine(2000, 300.0);
    eq.Process(s.io(), 2000);
    EXPECT_EQ(s.left, s.right);
    EXPECT_GT(Rms(s.left), 0.01);
}

TEST(ToneEQ, IsFlatAtItsCentreValuesAndItsMidBandSitsNear1018Hz) {
    BastelFxToneEQ eq;
    EXPECT_NEAR(eq.highTarget().b0, 1.0f, 1e-6f);
    EXPECT_NEAR(eq.highTarget().b1, -eq.highTarget().c1, 1e-6f);
    EXPECT_NEAR(eq.lowTarget().b0, 1.0f, 1e-6f);
    EXPECT_NEAR(eq.lowTarget().b1, -eq.lowTarget().c1, 1e-6f);
    EXPECT_EQ(eq.bellTarget().b0, 1.0f);
    EXPECT_EQ(eq.bellTarget().a1, 0.0f);
    EXPECT_NEAR(BastelFxToneEQ::MidFrequency(64), 1018.0f, 1.0f);
    for (double hz : {60.0, 1000.0, 9000.0}) EXPECT_NEAR(GainDbFromReset(eq, hz), 0.0, 0.02) << hz;

    // One step is a quarter of a dB around 64: 40 steps up give +10 dB, 0 gives -64 / 4 = -16 dB
    // and 127 gives 63 / 4 = 15.75 dB.
    eq.SetParameter(3, 64 + 40); // mid +10 dB
    EXPECT_NEAR(GainDbFromReset(eq, 1018.0), 10.0, 0.3);
    eq.SetParameter(3, 64);
    eq.SetParameter(2, 0); // low -16 dB
    EXPECT_LT(GainDbFromReset(eq, 30.0), -12.0);
    EXPECT_NEAR(GainDbFromReset(eq, 12000.0), 0.0, 0.5);
    eq.SetParameter(2, 64);
    eq.SetParameter(4, 127); // high +15.75 dB
    EXPECT_GT(GainDbFromReset(eq, 15000.0), 10.0);
}

TEST(QelWah, TheEnvelopeDecaysByItsFactorInSilence) {
    BastelFxEPQelWah wah;
    EXPECT_NEAR(wah.wetTarget(), 0.5f + 0.5f * 100.0f / 127.0f, 1e-6f);
    wah.SetParameter(2, 127);
    Stereo s = Sine(4000, 200.0, 0.8f);
    wah.Process(s.io(), 4000);
    Stereo quiet(1);
    wah.Process(quiet.io(), 1);
    const float peak = wah.peak();
    ASSERT_GT(peak, 0.0f);
    // From here the peak decays by exactly 0.999734282 a frame (the high-pass has emptied).
    Stereo more(5000);
    wah.Process(more.io(), 5000);
    // 0.999734282 to the power of 5000 is about 0.265, so roughly a quarter of the peak is left.
    EXPECT_NEAR(wah.peak(), peak * std::pow(BastelFxEPQelWah::kPeakDecay, 5000.0f), peak * 0.02f);
    // The control falls towards the envelope offset (0 in the default mode).
    Stereo long_quiet(200000);
    wah.Process(long_quiet.io(), 200000);
    EXPECT_LT(std::abs(wah.control()), 1e-3f);
    EXPECT_LT(Rms(long_quiet.left, 190000), 1e-30) << "the slot flushes what is left";
}
