// Keyboard, modulators and the audio path of the sounding voice.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "Vq40Probe.h"

namespace {

// Gives the twelve global parameters 2 to 13 one common value, 1 / 1.98 (about 0.505), so that no
// pitch class is shifted against another. The 440 Hz check needs this before its note starts.
void noPitchClassOffsets(CVq40Dsp& dsp) {
    for (int id = 2; id <= 13; ++id)
        dsp.SetGlobalParameter(id, 1.0f / 1.98f);
}

TEST(Vq40Voice, Note69At8FootPlays440Hz) {
    // The increment is per sample, so it must change with the rate: 440 Hz is about 0.009977 at
    // 44,100 and 0.009167 at 48,000.
    for (float fs : {44100.0f, 48000.0f}) {
        Vq40Probe dsp(fs);
        noPitchClassOffsets(dsp);
        dsp.SetParameter(2, 2);
        dsp.NoteOn(0, 69, 100);
        dsp.render(512);
        // m_inc1 counts cycles per sample, so multiplying by fs gives hertz. The tolerance is
        // relative: 0.0008 of 440 Hz is about 0.35 Hz.
        EXPECT_NEAR(dsp.m_inc1 * fs / 440.0f, 1.0f, 0.0008f) << fs;
        // The sounding pitch: VCO 1 alone, counted by its phase wraps over one second.
        int wraps = 0;
        float last = dsp.voice().vco1Phase[0];
        for (int i = 0; i < int(fs); ++i) {
            dsp.render(1);
            // A phase below the previous sample's means one wrap, and the comparison adds 0 or 1.
            // This needs renders of a single sample; with larger blocks several wraps could pass
            // between two readings.
            wraps += dsp.voice().vco1Phase[0] < last;
            last = dsp.voice().vco1Phase[0];
        }
        // One cycle either way is allowed because the count starts at an arbitrary phase.
        EXPECT_NEAR(wraps, 440, 1) << fs;
    }
}

TEST(Vq40Voice, LastNotePriorityReturnsWithoutNewAttack) {
    Vq40Probe dsp;
    VOICE_PARAM& v = dsp.voice();
    dsp.NoteOn(0, 60, 100);
    dsp.render(4000);
    dsp.NoteOn(0, 64, 100);
    dsp.render(4000);
    EXPECT_FLOAT_EQ(v.kbdCvTarget[0], CVq40Dsp::fKbdCvTBL[64]);
    EXPECT_EQ(v.eg2State[0], 1);
    // Key 60 is still down, so releasing 64 must move the pitch target back to 60 while the
    // trigger stays on.
    dsp.NoteOff(0, 64, 0);
    dsp.render(4000);
    EXPECT_FLOAT_EQ(v.kbdCvTarget[0], CVq40Dsp::fKbdCvTBL[60]);
    EXPECT_NEAR(v.kbdCv[0], CVq40Dsp::fKbdCvTBL[60], 1e-5f);
    // The keyboard trigger is active low: 0 while a key holds it, 0.33333 once it is released.
    EXPECT_FLOAT_EQ(v.outKbdTrig[0], 0.0f);
    EXPECT_EQ(v.eg2State[0], 1); // still sustaining, no new attack
    // A note that is not held changes nothing but its counter.
    dsp.NoteOff(0, 72, 0);
    dsp.render(10);
    EXPECT_FLOAT_EQ(v.outKbdTrig[0], 0.0f);
    dsp.NoteOff(0, 60, 0);
    dsp.render(100);
    EXPECT_FLOAT_EQ(v.outKbdTrig[0], 0.33333f);
    EXPECT_EQ(v.eg2State[0], 3);
    EXPECT_EQ(v.eg1State[0], 3);
}

// Counterpart of the last-note test: in mode 1 releasing the newest key raises the trigger to
// 0.33333 although 60 is still down, where the default mode keeps it at 0.
TEST(Vq40Voice, KeyPolyModeOneReleasesWhileAnOlderKeyIsHeld) {
    Vq40Probe dsp;
    dsp.SetKeyPolyMode(1);
    dsp.ResetAllControllers();
    dsp.NoteOn(0, 60, 100);
    dsp.NoteOn(1, 64, 100);
    dsp.NoteOff(2, 64, 0);
    dsp.render(3);
    EXPECT_FLOAT_EQ(dsp.voice().outKbdTrig[0], 0.33333f);
    EXPECT_EQ(dsp.m_keyLed, 1);
}

TEST(Vq40Voice, EnvelopesRunThroughTheirStages) {
    Vq40Probe dsp;
    VOICE_PARAM& v = dsp.voice();
    dsp.NoteOn(0, 60, 127);
    // At 44,100 Hz these 600 samples are 13.6 ms, just short of the delay; the 400 that follow
    // bring the total to 22.7 ms, past it.
    dsp.render(600);
    // EG 1 waits for its delay counter to reach 0.5 (about 15.6 ms at knob 0).
    EXPECT_EQ(v.eg1Level[0], 0.0f);
    dsp.render(400);
    EXPECT_GT(v.eg1Level[0], 0.9f);
    EXPECT_NEAR(v.outEg1[0], 0.3333f * v.eg1Level[0], 1e-6f);
    // The reversed output mirrors the normal one, so the two add up to 0.3333: at level 0.9 they
    // are about 0.3 and 0.033.
    EXPECT_NEAR(v.outEg1Rev[0], 0.3333f - v.outEg1[0], 1e-6f);
    // EG 2 attacks to 1.08, then decays to the sustain level of knob 400.
    EXPECT_EQ(v.eg2State[0], 1);
    dsp.render(44100 * 5);
    // Comes to about 0.4001.
    const float sustain = 0.0078151606f * 51.2f;
    EXPECT_NEAR(v.eg2Level[0], sustain, 1e-3f);
    EXPECT_NEAR(v.vcaCtrl[0], 0.36f * v.eg2Level[0], 1e-6f);
    // This output is measured from the sustain level rather than from zero, so it sits near 0
    // while the note sustains.
    EXPECT_NEAR(v.outEg2Rev[0], -0.36f * (v.eg2Level[0] - sustain), 1e-4f);
    // Bit 0 of the flags marks a sounding voice. It must stay set through the sustain and clear
    // only when EG 2 has finished its release, in state 5 at level 0.
    EXPECT_EQ(v.flags & 1, 1);
    dsp.NoteOff(0, 60, 0);
    dsp.render(100);
    EXPECT_EQ(v.eg2State[0], 3);
    EXPECT_EQ(v.eg1State[0], 3);
    EXPECT_LT(v.eg1Level[0], 0.6f);
    dsp.render(22050);
    EXPECT_EQ(v.eg2State[0], 5);
    EXPECT_EQ(v.eg2Level[0], 0.0f);
    EXPECT_EQ(v.flags & 1, 0);
}

// No key is played here. EG 2 goes from rest (5) to attack (0) when the switch closes, and to
// release (3) when it opens.
TEST(Vq40Voice, MomentarySwitchTriggersThroughKbdTrigIn) {
    Vq40Probe dsp;
    dsp.SetParameter(51, 15);
    dsp.render(10);
    EXPECT_EQ(dsp.voice().eg2State[0], 5);
    dsp.SetParameter(37, 1);
    dsp.render(10);
    EXPECT_EQ(dsp.voice().eg2State[0], 0);
    dsp.SetParameter(37, 0);
    dsp.render(100);
    EXPECT_EQ(dsp.voice().eg2State[0], 3);
}

TEST(Vq40Voice, ModulationGeneratorShapesAndSync) {
    Vq40Probe dsp;
    // Waveform 500: a symmetric triangle between ±0.16665, the LED lit while rising.
    float lo = 1, hi = -1, previous = dsp.m_mgA;
    int lit = 0, litRising = 0;
    const int frames = 44100 * 2;
    for (int i = 0; i < frames; ++i) {
        dsp.render(1);
        lo = std::min(lo, dsp.m_mgA);
        hi = std::max(hi, dsp.m_mgA);
        lit += dsp.m_mgLed;
        litRising += dsp.m_mgLed && dsp.m_mgA >= previous;
        previous = dsp.m_mgA;
    }
    EXPECT_NEAR(lo, -0.16665f, 1e-3f);
    EXPECT_NEAR(hi, 0.16665f, 1e-3f);
    EXPECT_NEAR(double(lit) / frames, 0.5, 0.01);
    // The difference counts samples that are lit while falling; two per period over at most 20
    // periods are tolerated.
    EXPECT_LE(lit - litRising, 2 * 20); // only the turning samples of about 19 periods differ
    EXPECT_EQ(dsp.voice().outMgA[0], dsp.m_mgA);

    // Tempo 120, sync "1/4": 22,050 samples at any rate; out-of-range increments are ignored.
    for (float fs : {44100.0f, 96000.0f}) {
        Vq40Probe synced(fs);
        synced.SetTempo(120.0f);
        synced.SetParameter(38, 1);
        synced.SetParameter(21, 500);
        EXPECT_FLOAT_EQ(synced.m_syncPeriod, 22050.0f);
        EXPECT_FLOAT_EQ(synced.m_mgSyncInc, 1.0f / 22050.0f);
        synced.SetMgPhaseCoef(0.75f);
        EXPECT_FLOAT_EQ(synced.m_mgSyncInc, 1.0f / 22050.0f);
    }
}

TEST(Vq40Voice, SampleHoldFollowsWithItsLagAndHoldsOnAClock) {
    Vq40Probe dsp;
    dsp.SetParameter(52, 23); // SAMPLE HOLD IN from voltage A
    dsp.VoltageAOut(0, 0.3f);
    dsp.render(1);
    // One sample keeps k, about 0.794, of the old value and takes 0.206 of the input, so 0.3 gives
    // about 0.062 at first. After 100 more samples the remaining gap is far below the tolerance.
    const float k = 1.0f - 9090.909f / 44100.0f;
    EXPECT_NEAR(dsp.voice().outSampleHold[0], 0.3f * (1.0f - k), 1e-6f);
    dsp.render(100);
    EXPECT_NEAR(dsp.voice().outSampleHold[0], 0.3f, 1e-6f);
    // A clock below 0.087 holds.
    dsp.SetParameter(48, 24); // voltage B, 0
    dsp.VoltageAOut(0, -0.2f);
    dsp.render(100);
    EXPECT_NEAR(dsp.voice().outSampleHold[0], 0.3f, 1e-6f);
    // The clock works by level: 0.1 is above the threshold, so the output follows the input again
    // for as long as it stays there.
    dsp.VoltageBOut(0, 0.1f);
    dsp.render(100);
    EXPECT_NEAR(dsp.voice().outSampleHold[0], -0.2f, 1e-6f);
}

TEST(Vq40Voice, ModulationVcaScalesItsInput) {
    Vq40Probe dsp;
    dsp.render(10);
    EXPECT_EQ(dsp.voice().outMvca[0], 0.0f); // VCA IN unpatched
    dsp.SetParameter(53, 23);                // VCA IN from voltage A
    dsp.VoltageAOut(0, 0.3f);
    dsp.render(10);
    EXPECT_NEAR(dsp.voice().outMvca[0], 0.0f, 1e-5f); // EG 1 at rest keeps it closed
    dsp.SetParameter(49, 24);                         // VCA CONTROL IN from voltage B
    dsp.VoltageBOut(0, 0.4f);
    dsp.render(4410);
    // With 0.4 at the control input the gain is 1, so the 0.3 from voltage A comes out unchanged.
    EXPECT_NEAR(dsp.voice().outMvca[0], 0.3f, 1e-4f);
}

TEST(Vq40Voice, NoiseStaysWithinItsSourceRange) {
    Vq40Probe dsp;
    double sum = 0, squares = 0;
    for (int i = 0; i < 4410; ++i) {
        dsp.render(1);
        const float n = dsp.voice().outNoise[0];
        // ASSERT ends the test at the first sample out of range, so one breach does not report
        // thousands of failures.
        ASSERT_LE(std::fabs(n), 0.06f);
        ASSERT_LE(std::fabs(dsp.voice().outSlowNoise[0]), 1.0f);
        EXPECT_NEAR(dsp.voice().noiseFloor[0], 1e-4f * n, 1e-9f);
        sum += n;
        squares += double(n) * n;
    }
    // Mean square less squared mean is the variance. The bound, a deviation of 0.01, rules out a
    // silent or constant output, which the range checks alone would pass.
    EXPECT_GT(squares / 4410 - (sum / 4410) * (sum / 4410), 1e-4);
}

TEST(Vq40Voice, UnisonDetuneSpreadsTheVoicesOfAGroup) {
    Vq40Probe dsp;
    dsp.SetNumPoly(4);
    dsp.SetNumUniPoly(4);
    dsp.SetUnisonDetune(1000);
    // Four voices are spaced evenly from +1 to -1 in steps of 2/3: voice 1 gets 1 - 2/3 = 1/3.
    const float expected[4] = {1.0f, 1.0f / 3.0f, -1.0f / 3.0f, -1.0f};
    for (int v = 0; v < 4; ++v)
        EXPECT_NEAR(dsp.voice().unisonDetune[v], expected[v], 1e-6f);
    EXPECT_EQ(dsp.m_voicesInUse, 4);
}

TEST(Vq40Voice, LimiterCurve) {
    EXPECT_NEAR(CVq40Dsp::Limiter35(0.1f), 0.09996f, 5e-6f);
    // Well past the knee the curve is almost flat: 0.5 gives 0.213 and 2.0 only 0.2335, while 0.1
    // passes nearly unchanged.
    EXPECT_FLOAT_EQ(CVq40Dsp::Limiter35(2.0f), 0.2335365f);
    EXPECT_NEAR(CVq40Dsp::Limiter35(0.25f), 0.190f, 5e-4f);
    EXPECT_NEAR(CVq40Dsp::Limiter35(0.5f), 0.213f, 5e-4f);
    EXPECT_NEAR(CVq40Dsp::Limiter35(0.12f) / 0.12f, 0.9986f, 5e-5f);
    // The curve must be exactly odd, hence EXPECT_EQ; a difference between the two halves would
    // add an offset to a symmetric signal.
    for (float u : {0.01f, 0.3f, 0.77f, 1.5f})
        EXPECT_EQ(CVq40Dsp::Limiter35(-u), -CVq40Dsp::Limiter35(u));
}

TEST(Vq40Voice, OpenFiltersPassTheOscillatorWithTheLowPassGain) {
    Vq40Probe dsp;
    dsp.SetParameter(0, 0); // triangle
    dsp.NoteOn(0, 60, 127);
    dsp.render(4410);
    VOICE_PARAM& v = dsp.voice();
    EXPECT_EQ(v.hpfPeak[0], 1e-5f);
    EXPECT_EQ(v.lpfPeak[0], 1e-5f);
    double in = 0, out = 0;
    for (int i = 0; i < 4410; ++i) {
        dsp.render(1);
        in += double(v.filterIn[0]) * v.filterIn[0];
        out += double(v.lpfOut[0]) * v.lpfOut[0];
    }
    // Both sums cover the same samples, so the count cancels and the root of their ratio is the
    // RMS gain.
    EXPECT_NEAR(std::sqrt(out / in), 1.2848654, 0.03);
}

TEST(Vq40Voice, AmplifierAndMixer) {
    Vq40Probe dsp;
    dsp.SetParameter(45, 23); // VCA INIGAIN IN from voltage A (0): the voice runs without a key
    dsp.render(1024);
    EXPECT_NEAR(dsp.m_vcaGain, 0.015f, 1e-4f);
    EXPECT_EQ(dsp.voice().vcaOut[0], 0.0f);

    // The cubic clipper: 0.375 gives its largest output 0.5; larger sums fold back.
    Vq40Probe mixer;
    VOICE_PARAM& v = mixer.voice();
    // MIXER() is called directly with no note played, so the sounding flag, velocity and master
    // level are set by hand.
    v.flags |= 1;
    v.velocity[0] = 1;
    mixer.m_masterLevel = (int64_t(1) << 32) - 1; // gain 1
    struct Case {
        float in, out;
    };
    // The cases fit 2x - (128/27)x³: 0.375 gives 0.75 - 0.25 = 0.5, and 0.75 gives 1.5 - 2 = -0.5.
    for (const Case& c : {Case{0.375f, 0.5f}, Case{0.0f, 0.0f}, Case{-0.375f, -0.5f}, Case{0.75f, -0.5f}}) {
        v.vcaOut[0] = c.in;
        mixer.MIXER();
        EXPECT_NEAR(mixer.m_mixOut, c.out, 1e-4f) << c.in;
    }
}

TEST(Vq40Voice, ExternalSignalProcessorRestsUnpatchedAndTracksASignal) {
    Vq40Probe dsp;
    dsp.render(100);
    VOICE_PARAM& v = dsp.voice();
    for (float out : {v.outEspAmp[0], v.outEspBand[0], v.outEspFv[0], v.outEspEnv[0]})
        EXPECT_EQ(out, 0.0f);
    // The gate is active low too: 0.3602 at rest and 0 when on, which is what the loop below looks
    // for.
    EXPECT_FLOAT_EQ(v.outEspGate[0], 0.3602f);

    dsp.SetParameter(30, 1000); // full signal level
    dsp.SetParameter(21, 1000); // fast modulation generator
    dsp.SetParameter(54, 3);    // ESP SIGNAL IN from MG output A
    bool gateOn = false;
    for (int i = 0; i < 22050; ++i) {
        dsp.render(1);
        // Latches, since the gate may open and close again before the loop ends.
        gateOn = gateOn || v.outEspGate[0] == 0.0f;
        ASSERT_TRUE(std::isfinite(v.outEspBand[0]) && std::isfinite(v.outEspFv[0]));
    }
    EXPECT_TRUE(gateOn);
    EXPECT_GT(v.outEspEnv[0], 0.1f);
    dsp.SetParameter(54, 0);
    // A single sample is enough: unpatching clears the envelope at once instead of letting it
    // decay.
    dsp.render(1);
    EXPECT_EQ(v.outEspEnv[0], 0.0f);
    EXPECT_FLOAT_EQ(v.outEspGate[0], 0.3602f);
}

TEST(Vq40Voice, PulseWidthAndPitchLimits) {
    Vq40Probe dsp;
    dsp.SetParameter(0, 2); // pulse
    dsp.NoteOn(0, 60, 100);
    dsp.render(2000);
    float widest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        dsp.render(1);
        widest = std::max(widest, std::fabs(dsp.voice().vco1Out[0]));
    }
    // Shows that the pulse is audible at first, so the silence checked next is due to the width
    // alone.
    EXPECT_GT(widest, 0.05f);
    // Width 1000 makes both phases coincide: silence.
    dsp.SetParameter(1, 1000);
    dsp.render(2000);
    for (int i = 0; i < 500; ++i) {
        dsp.render(1);
        ASSERT_NEAR(dsp.voice().vco1Out[0], 0.0f, 1e-3f);
    }
    // Pitch above 127 stays on row 127, with its increment under half the rate.
    dsp.SetParameter(2, 3);
    dsp.NoteOn(0, 127, 100);
    dsp.render(2000);
    EXPECT_EQ(dsp.m_row1, 127);
    // Half a cycle per sample is the Nyquist limit.
    EXPECT_LE(dsp.m_inc1, 0.5f);
    EXPECT_NEAR(dsp.m_inc1, dsp.m_noteInc[127], 1e-6f);
}

TEST(Vq40Voice, RingModulationSelectsTheRingRows) {
    Vq40Probe dsp;
    dsp.SetParameter(0, 0);
    dsp.SetParameter(4, 3);
    // Compares pointers: with waveform 0, setting 3 of parameter 4 selects row 4 and setting 1
    // goes back to row 0. No render is needed, as SetParameter switches the row itself.
    EXPECT_EQ(dsp.m_vco1Kernel, dsp.m_vco1Kernels[4]);
    dsp.SetParameter(4, 1);
    EXPECT_EQ(dsp.m_vco1Kernel, dsp.m_vco1Kernels[0]);
    // VCO 2 ring output is the exclusive-or of the two pulses: 0 or 1/6.
    dsp.SetParameter(4, 3);
    dsp.SetParameter(8, 0);
    dsp.SetParameter(9, 1000);
    dsp.NoteOn(0, 48, 100);
    for (int i = 0; i < 2000; ++i) {
        dsp.render(1);
        const float out = dsp.voice().vco2Out[0];
        // The 0.01 margin on both bounds leaves room for small overshoot around the two levels.
        ASSERT_GE(out, -0.01f);
        ASSERT_LE(out, 1.0f / 6.0f + 0.01f);
    }
}

} // namespace
