/*
 * Checks distortion, equalizer, compressor, filter, test tone and bass amp, partly through static
 * functions that expose tables and curves and partly by rendering audio. Several cases compare two
 * renders sample for sample, so they hold only while both ways give the same rounding; a tolerance
 * stands where a glide or a float curve approaches its value. Consecutive Process calls continue
 * the same state, so the order of setters, Reset and renders is part of each such case. The later
 * bass amp cases hold its shortcuts to the plain sample loop's output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectTestSupport.h"
#include "pellux/effect/BastelFxEQ.h"
#include "pellux/effect/BastelFxObelinFilter.h"
#include "pellux/effect/BastelFxStereoCompressor.h"
#include "pellux/effect/BastelFxTestTone.h"
#include "pellux/effect/PreampDistortion.h"

using namespace velmar::pellux::effect;
using velmar::pellux::effect::StereoCompressorImpl::BastelFxStereoCompressor;
using velmar::pellux::effect::TestToneImpl::BastelFxTestTone;
using namespace effect_test;

TEST(PreampDistortion, TheMacrosSetSeveralValuesAndTheInternalControlsNeedTheirSwitch) {
    PreampDistortion fx;
    EXPECT_EQ(fx.level(), 0.0f) << "silent until switched in";
    EXPECT_EQ(fx.SetParameter(2, 0), 0);
    // One macro call sets drive, input gain and level together, and value 0 counts as a setting:
    // the level goes from 0 to 1.
    EXPECT_EQ(fx.drive(), 0.5f);
    EXPECT_FLOAT_EQ(fx.inputGain(), 0.16f);
    EXPECT_EQ(fx.level(), 1.0f);
    fx.SetParameter(3, 127);
    EXPECT_FLOAT_EQ(fx.bassTarget(), 0.004f);
    EXPECT_FLOAT_EQ(fx.trebleTarget(), 0.01f);
    EXPECT_FLOAT_EQ(fx.presenceTarget(), 0.009f);

    // Edit Internal off: ids 5..11 change nothing, and turning it on later applies none of them.
    for (int id = 5; id <= 11; ++id) fx.SetParameter(id, 20);
    EXPECT_FLOAT_EQ(fx.inputGain(), 0.16f);
    EXPECT_EQ(fx.blend(), 1.0f);
    fx.SetParameter(4, 63);
    EXPECT_FALSE(fx.editInternal());
    fx.SetParameter(4, 64);
    EXPECT_TRUE(fx.editInternal());
    // The switch turns at 64, the upper half of the 0..127 range. The value 20 sent to ids 5 to 11
    // earlier was dropped, not stored, hence the unchanged 0.16.
    EXPECT_FLOAT_EQ(fx.inputGain(), 0.16f);
    fx.SetParameter(11, 127);
    EXPECT_EQ(fx.level(), 1.0f);
    fx.SetParameter(6, 0);
    EXPECT_EQ(fx.blend(), 0.0f);

    // The smoothed treble settles near 0.99 x the setting.
    PreampDistortion tone;
    tone.SetParameter(2, 64);
    tone.SetParameter(3, 127);
    Stereo s(20000);
    tone.Process(s.io(), 20000);
    // This value and trebleTarget differ in scale: the target is 0.01 at 127, while the smoother
    // settles at about a hundred times that.
    EXPECT_NEAR(tone.smoothedTreble(), 0.99f, 1e-3f);
}

TEST(PreampDistortion, WithFullBlendBothOutputsCarryTheProcessedLeftChannel) {
    PreampDistortion fx;
    fx.SetParameter(2, 64);
    fx.SetParameter(3, 64);
    Stereo s = Sine(4000, 220.0);
    // A constant on the right differs from the sine on the left, so equal outputs cannot come from
    // equal inputs; the RMS check then excludes two silent channels.
    std::fill(s.right.begin(), s.right.end(), 0.3f);
    fx.Process(s.io(), 4000);
    EXPECT_EQ(s.left, s.right);
    EXPECT_GT(Rms(s.left, 2000), 0.01);
}

TEST(TwoBandEQ, GivenRowsHoldAndTheCentreBandIsFiveValuesWide) {
    EXPECT_EQ(BastelFxEQ::LowRow(0), (BastelFxEQ::Row{-15585, 15763, -14964}));
    EXPECT_EQ(BastelFxEQ::HighRow(32), (BastelFxEQ::Row{296, 4258, -3637}));
    EXPECT_EQ(BastelFxEQ::HighRow(96), (BastelFxEQ::Row{-5759, 14521, 569}));
    EXPECT_EQ(BastelFxEQ::LowRow(127), (BastelFxEQ::Row{-15553, 17028, -16198}));
    for (int g = 62; g <= 66; ++g) {
        EXPECT_EQ(BastelFxEQ::LowRow(g), (BastelFxEQ::Row{-16198, 16384, -16198}));
        EXPECT_EQ(BastelFxEQ::HighRow(g), (BastelFxEQ::Row{569, 8192, 569}));
    }
    BastelFxEQ eq;
    // Values wrap to seven bits: 200 - 128 = 72. An unknown id answers 0.
    EXPECT_EQ(eq.SetParameter(2, 200), 72);
    EXPECT_EQ(eq.SetParameter(4, 1), 0);
}

TEST(TwoBandEQ, ASequenceStartEndsTheGlideButKeepsTheFilterMemories) {
    BastelFxEQ a, b;
    for (auto* eq : {&a, &b}) {
        eq->SetParameter(2, 64);
        eq->SetParameter(3, 64);
        eq->SetImmediate(true);
        Stereo warm = Sine(1000, 300.0);
        eq->Process(warm.io(), 1000);
        // Both filters have their settings in force and equal memories by now. Ending the glide in
        // a then has nothing to change, so a difference between the outputs would point to cleared
        // memories.
        eq->SetImmediate(false);
    }
    std::vector<velmar::pelk::MidiMessage> ev = {SequenceStart(0)};
    a.SetEvents(ev);
    Stereo sa = Sine(200, 300.0, 0.5f, 1000), sb = Sine(200, 300.0, 0.5f, 1000);
    a.Process(sa.io(), 200);
    b.Process(sb.io(), 200);
    EXPECT_EQ(sa.left, sb.left);
}

TEST(StereoCompressor, ThresholdZeroIsAPlainGainAnd127CompressesAtTenToOne) {
    BastelFxStereoCompressor fx;
    Stereo s = Sine(44100, 440.0, 0.9f), in = Sine(44100, 440.0, 0.9f);
    fx.Process(s.io(), 44100);
    EXPECT_NEAR(20.0 * std::log10(Rms(s.left, 22050) / Rms(in.left, 22050)), -3.92, 0.05);
    // The first argument is a power, the second a threshold in dB, and the result is the reduction
    // in dB. Power 0.01 is -20 dB, 20 above the threshold of -40; the knee takes up the first 10
    // of those, and a ratio of 10:1 on the remaining 10 leaves 1 and removes 9.
    EXPECT_EQ(BastelFxStereoCompressor::Reduction(1.0f, 0.0f), 0.0f);
    // At -40 dB, a power 10 dB above the knee bound is reduced by 9 dB.
    EXPECT_NEAR(BastelFxStereoCompressor::Reduction(std::pow(10.0f, -2.0f), -40.0f), 9.0f, 1e-4f);
    EXPECT_EQ(BastelFxStereoCompressor::Reduction(0.0f, -40.0f), 0.0f) << "silence: no reduction";

    BastelFxStereoCompressor quiet;
    quiet.SetParameter(2, 127);
    quiet.Reset();
    Stereo zero(1000);
    quiet.Process(zero.io(), 1000);
    // A NaN would fail this too, since it compares unequal to everything.
    for (float v : zero.left) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(quiet.envelope(), 0.0f);
}

TEST(ObelinFilter, TablesHoldTheirRowsAndResonanceZeroIsWellDamped) {
    // Entries are 32-bit fixed point with 2^31 standing for 1.0.
    auto cutoff = [](int i) { return double(BastelFxObelinFilter::CutoffEntry(i)) / 2147483648.0; };
    auto resonance = [](int i) { return double(BastelFxObelinFilter::ResonanceEntry(i)) / 2147483648.0; };
    EXPECT_NEAR(cutoff(0), 0.00107234, 1e-8);
    EXPECT_NEAR(cutoff(79), 0.102648, 1e-8);
    EXPECT_NEAR(cutoff(118), 0.781951, 1e-8);
    // Entry 128 repeats entry 127, so an access one past the last parameter value stays in the
    // table and reads the same cutoff.
    EXPECT_EQ(BastelFxObelinFilter::CutoffEntry(127), BastelFxObelinFilter::CutoffEntry(128));
    EXPECT_NEAR(cutoff(12) / cutoff(11), std::pow(2.0, 1.0 / 12.0), 0.01);
    EXPECT_EQ(resonance(0), 0.0);
    EXPECT_NEAR(resonance(66), 0.736779, 1e-8);
    EXPECT_NEAR(resonance(127), 0.996032, 1e-8);
    for (int i = 1; i < 128; ++i) ASSERT_GT(resonance(i), resonance(i - 1));

    float q, f;
    BastelFxObelinFilter::Targets(0.1f, 0.0f, q, f);
    // Half the cutoff comes off the damping: 2 x (1 - 0.1 / 2) = 1.9. The result q falls as
    // resonance rises, to about 0.008 at the highest entry.
    EXPECT_FLOAT_EQ(q, 2.0f * (1.0f - 0.05f));
    BastelFxObelinFilter::Targets(float(cutoff(0)), float(resonance(127)), q, f);
    EXPECT_NEAR(q, 2.0 * 0.004, 1e-4);
}

// The first call ends at frame 100, off the 64-frame grid, so the case also shows that the grid
// counts frames across calls. The setting of 100 arrives there, inside the ramp that runs from
// frame 64 to 127, and has to wait until frame 128.
TEST(ObelinFilter, AChangeLandsAtTheNext64FrameBoundaryAndRampsAcrossIt) {
    BastelFxObelinFilter lpf(0);
    lpf.SetParameter(2, 60);
    lpf.Reset();
    Stereo s = Sine(100, 200.0);
    lpf.Process(s.io(), 100); // frames 0..99: the boundary at 64 starts the ramp to the setting
    float q, f;
    BastelFxObelinFilter::Targets(float(BastelFxObelinFilter::CutoffEntry(60)) / 2147483648.0f,
                                  float(BastelFxObelinFilter::ResonanceEntry(0)) / 2147483648.0f, q, f);
    lpf.SetParameter(2, 100);
    Stereo t = Sine(28, 200.0);
    lpf.Process(t.io(), 28); // to frame 127: the ramp towards the first setting ends
    EXPECT_NEAR(lpf.frequency(), f, 1e-6f);
    Stereo u = Sine(64, 200.0);
    lpf.Process(u.io(), 64); // frames 128..191: towards the new setting
    float q2, f2;
    BastelFxObelinFilter::Targets(float(BastelFxObelinFilter::CutoffEntry(100)) / 2147483648.0f,
                                  float(BastelFxObelinFilter::ResonanceEntry(0)) / 2147483648.0f, q2, f2);
    EXPECT_NEAR(lpf.frequency(), f2, 1e-5f);
}

TEST(TestTone, PitchSpansAHundredHertzToTenKilohertzAndTheLevelFadesWithThePhaseRunning) {
    EXPECT_EQ(BastelFxTestTone::Frequency(0), 100);
    // The three values fit an exponential curve, 100 x 100^(v / 127): at 64 that is 1018.3.
    EXPECT_EQ(BastelFxTestTone::Frequency(64), 1018);
    EXPECT_EQ(BastelFxTestTone::Frequency(127), 10000);
    BastelFxTestTone tone;
    tone.SetParameter(2, 0);
    // One cycle takes 2^32 phase steps: 100 Hz advances by 9739154 a frame, so 441 frames make one
    // cycle.
    EXPECT_EQ(tone.increment(), int32_t(100.0 * 2.0 / 44100.0 * 2147483647.0));
    Stereo s(441, 0.9f, 0.9f);
    tone.Process(s.io(), 441); // one cycle of 100 Hz
    EXPECT_EQ(s.left, s.right);
    // The input of 0.9 is replaced and not mixed in: the peak is the default level, 64 / 127 =
    // 0.504.
    EXPECT_NEAR(*std::max_element(s.left.begin(), s.left.end()), 64.0f / 127.0f, 1e-3f);
    tone.SetParameter(3, 0);
    Stereo fade(4410);
    tone.Process(fade.io(), 4410);
    EXPECT_LT(tone.level(), 0.01f);
    EXPECT_GT(tone.level(), 0.0f);
    EXPECT_GT(Rms(fade.left, 0, 441), Rms(fade.left, 3969));
    EXPECT_GT(Rms(fade.left, 3969), 0.0) << "the tone fades; the phase keeps running";
}

#include "pellux/effect/BassAmpEffectDsp.h"
#include "pellux/effect/MultiEffector.h"
#include "pellux/effect/MultiEffectorParam.h"

TEST(BassAmp, TheDiModelPlaysToneStackVolumeAndClipOnly) {
    BassAmpEffectDsp amp(0);
    amp.SetParameter(3, 127); // DI
    EXPECT_EQ(amp.ampType(), 7);
    amp.SetParameter(11, 127); // the cabinet fully in: the DI ignores it
    amp.SetParameter(5, 0);    // volume 0.5
    for (int id : {6, 7, 9}) amp.SetParameter(id, 64);
    amp.Reset();
    Stereo s = Sine(4410, 200.0, 0.2f);
    amp.Process(s.io(), 4410);
    // Near-flat tone stack, volume 0.5, the clipper 2e - e|e| and make-up 0.5.
    const float e = 0.2f * 0.5f;
    // The volume brings the peak to e = 0.1; the clipper gives 2 x 0.1 - 0.01 = 0.19 and make-up
    // halves it to 0.095. The first 2205 frames are left out so that settling does not count.
    EXPECT_NEAR(*std::max_element(s.left.begin() + 2205, s.left.end()), (2 * e - e * e) * 0.5f, 0.01f);
}

TEST(BassAmp, BassAt64IsAlmostBypassedAndTheCabinetSwitchMixesTheCabinetIn) {
    BassAmpEffectDsp amp(1);
    amp.SetParameter(6, 64);
    // The amount fits the distance from the middle, |2 x 64 / 127 - 1| = 0.0079, because 64 is not
    // exactly half of 127; value 0 gives the full 1.
    EXPECT_NEAR(amp.bassAmount(), 0.008f, 1e-3f);
    amp.SetParameter(6, 0);
    EXPECT_EQ(amp.bassAmount(), 1.0f);

    // "Cab On/Off" 0 leaves the cabinet out; 127 gives the cabinet signal alone.
    auto render = [](int cabSwitch) {
        BassAmpEffectDsp a(1);
        a.SetParameter(2, 0); // amp off: the cabinet and the mix alone
        a.SetParameter(4, 0);
        a.SetParameter(11, cabSwitch);
        a.Reset();
        Stereo s = Sine(4410, 3000.0, 0.2f);
        a.Process(s.io(), 4410);
        return s;
    };
    const Stereo off = render(0), on = render(127), in = Sine(4410, 3000.0, 0.2f);
    EXPECT_EQ(off.left, in.left);
    EXPECT_NE(on.left, in.left);
}

TEST(BassAmp, ValueTextsThroughTheSlot) {
    char text[32];
    // ValueText counts parameters from 0, two below the ids of SetParameter and of the slot: index
    // 1 here is id 3, and index 9 is id 11.
    BassAmpEffectDsp::ValueText(6, 77, text, sizeof text);
    EXPECT_STREQ(text, "77") << "MakeupGain shows the raw value";
    BassAmpEffectDsp::ValueText(3, 64, text, sizeof text);
    EXPECT_STREQ(text, "50") << "Volume shows the percentage";
    BassAmpEffectDsp::ValueText(9, 63, text, sizeof text);
    EXPECT_STREQ(text, "OFF");
    BassAmpEffectDsp::ValueText(9, 64, text, sizeof text);
    EXPECT_STREQ(text, "ON");
    BassAmpEffectDsp::ValueText(1, 127, text, sizeof text);
    EXPECT_STREQ(text, "DI");
    BassAmpEffectDsp::ValueText(0, 64, text, sizeof text);
    EXPECT_STREQ(text, "1");

    velmar::pellux::effect::MultiEffector slot(16);
    auto* p = slot.getParameterIF();
    int type = 17;
    // Id 0 selects the effect type in the slot, so it has to be set before the texts of that
    // effect can be asked for.
    p->setParameter(0, type);
    EXPECT_EQ(p->getValueExpression(3, 127), "DI");
    EXPECT_EQ(p->getValueExpression(4, 127), BassAmpEffectDsp::CabinetName(11));
    EXPECT_EQ(p->getValueExpression(11, 127), "ON");
}

// Settled silence is skipped: positive zeros take the short way, negative zeros (the same
// silence) the sample loop, and both give the same output through a burst, the tail, a
// volume glide begun in the silence and the next burst, on every kind of path.
TEST(BassAmp, SettledSilenceSoundsAsTheSampleLoopRendersIt) {
    struct Setup {
        int set, amp, type;
    };
    for (const Setup setup :
         {Setup{0, 127, 0}, Setup{1, 127, 64}, Setup{0, 127, 127}, Setup{1, 0, 0}, Setup{0, 0, 127}}) {
        auto render = [&](float zero) {
            BassAmpEffectDsp amp(setup.set);
            amp.SetParameter(2, setup.amp);
            amp.SetParameter(3, setup.type);
            amp.SetParameter(11, 96);
            amp.Reset();
            std::vector<float> out;
            auto play = [&](Stereo s) {
                for (size_t at = 0; at < s.size(); at += 512) {
                    float* io[2] = {s.left.data() + at, s.right.data() + at};
                    amp.Process(io, unsigned(std::min<size_t>(512, s.size() - at)));
                }
                out.insert(out.end(), s.left.begin(), s.left.end());
                out.insert(out.end(), s.right.begin(), s.right.end());
            };
            play(Sine(4410, 150.0, 0.4f));
            play(Stereo(88200, zero, zero));
            // The volume changes in the middle of the silence, so the skipping path has to carry
            // the glide on as the loop does.
            amp.SetParameter(5, 127);
            play(Stereo(44100, zero, zero));
            play(Sine(4410, 150.0, 0.4f, 7));
            return out;
        };
        const std::vector<float> skipped = render(0.0f), looped = render(-0.0f);
        // Vector comparison treats -0 and +0 as equal, so the sign of a zero in the output does
        // not count.
        EXPECT_EQ(skipped, looped) << setup.set << " " << setup.amp << " " << setup.type;
    }
}

// A centred sound (both sides alike) has the left side's sums serve the right: each side
// still sounds as it does alone, through the mono part and after the sides part.
TEST(BassAmp, AlikeSidesSoundAsEachSideAlone) {
    const size_t frames = 8192;
    Stereo both = Sine(frames, 110.0, 0.5f);
    both.right = both.left;
    for (size_t i = frames / 2; i < frames; ++i)
        both.right[i] *= 0.5f; // the sides part from here
    auto render = [&](const std::vector<float>& left, const std::vector<float>& right) {
        BassAmpEffectDsp amp(1);
        amp.SetParameter(3, 40);
        amp.SetParameter(11, 96);
        amp.SetParameter(10, 127);
        amp.Reset();
        Stereo s(frames);
        s.left = left;
        s.right = right;
        for (size_t at = 0; at < frames; at += 256) {
            float* io[2] = {s.left.data() + at, s.right.data() + at};
            amp.Process(io, 256);
        }
        return s;
    };
    const std::vector<float> none(frames, 0.0f);
    const Stereo together = render(both.left, both.right);
    EXPECT_EQ(together.left, render(both.left, none).left);
    // The right signal alone is played on the left side, which also shows that both sides are
    // processed alike.
    EXPECT_EQ(together.right, render(both.right, none).left);
}

// The stages in vector lanes sound as the general sample loop (which an event still to come
// in the block selects) on every cabinet chain, with the amp on and off, on both model sets,
// for alike and for different sides.
TEST(BassAmp, VectorLanesSoundAsTheGeneralLoopOnEveryCabinet) {
    const size_t frames = 3000;
    const Stereo apart = Sine(frames, 97.0, 0.6f, 3);
    Stereo alike = apart;
    alike.right = alike.left;
    for (int set : {0, 1})
        for (int amp : {127, 0})
            for (int cabinet = 0; cabinet < BassAmpEffectDsp::kCabinets; ++cabinet)
                for (const Stereo* input : {&apart, static_cast<const Stereo*>(&alike)}) {
                    auto render = [&](bool general) {
                        BassAmpEffectDsp dsp(set);
                        dsp.SetParameter(2, amp);
                        dsp.SetParameter(3, 40);
                        // Rounded up so that v x 11 / 127, truncated, gives the cabinet back:
                        // cabinet 1 becomes 12 and 132 / 127 is 1, while 11 would give 121 / 127
                        // and fall to 0.
                        dsp.SetParameter(4, (cabinet * 127 + 10) / 11);
                        dsp.SetParameter(10, 90);
                        dsp.SetParameter(11, 96);
                        dsp.Reset();
                        // An event at frame 2^40 lies far beyond the 3000 frames, so it stays
                        // pending and its note does not come due.
                        if (general)
                            dsp.SetEvents({velmar::pelk::MidiMessage(0x90, 60, 100, uint64_t(1) << 40)});
                        Stereo s = *input;
                        for (size_t at = 0; at < frames; at += 700) {
                            float* io[2] = {s.left.data() + at, s.right.data() + at};
                            dsp.Process(io, unsigned(std::min<size_t>(700, frames - at)));
                        }
                        return s;
                    };
                    const Stereo lanes = render(false), general = render(true);
                    ASSERT_EQ(lanes.left, general.left) << set << " " << amp << " " << cabinet;
                    ASSERT_EQ(lanes.right, general.right) << set << " " << amp << " " << cabinet;
                }
}
