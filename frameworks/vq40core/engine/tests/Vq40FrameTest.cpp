// Engine frame: construction, the time-stamped event ring, the render paths with their
// fades, activity and the status read-outs.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "Vq40Probe.h"

namespace {

TEST(Vq40Frame, ConstructionSetsDefaultsWhateverThePolyphonyGiven) {
    Vq40Probe dsp(44100.0f, 8);
    EXPECT_EQ(dsp.m_numPoly, 1);
    EXPECT_EQ(dsp.m_voicesInUse, 1);
    EXPECT_EQ(dsp.GetVersion(), 0x31313034u);
    for (int id = 0; id < CVq40Dsp::kNumParams; ++id)
        EXPECT_EQ(dsp.GetParameter(id), CVq40Dsp::m_asVq40ParamDesc[id].def) << id;
    EXPECT_EQ(dsp.GetParameterDescription(57), nullptr);
    EXPECT_STREQ(dsp.GetParameterDescription(54)->name, "ESP SIGNAL IN");
    float sums[4] = {1, 1, 1, 1};
    dsp.InitLedStatus();
    EXPECT_EQ(dsp.GetLedStatus2(sums), 0.0f);
    for (float s : sums)
        EXPECT_EQ(s, 0.0f);
}

TEST(Vq40Frame, EventsApplyAtTheirSample) {
    // Times count from the start of the call: 37 samples leave the note pending, 38 play it.
    for (int frames : {37, 38}) {
        Vq40Probe dsp;
        dsp.NoteOn(37, 60, 100);
        dsp.render(frames);
        EXPECT_EQ(dsp.voice().outKbdTrig[0], frames == 37 ? 0.33333f : 0.0f) << frames;
        EXPECT_EQ(dsp.voice().eg2State[0], frames == 37 ? 5 : 0) << frames;
        EXPECT_EQ(dsp.m_pending, frames == 37 ? 1 : 0);
    }
}

TEST(Vq40Frame, LateEventBlocksLaterOnesAndVelocityZeroReleases) {
    Vq40Probe dsp;
    dsp.NoteOn(0, 60, 100);
    dsp.VoltageAOut(5000, 0.5f);
    dsp.VoltageBOut(1, 0.7f);
    dsp.render(256);
    EXPECT_EQ(dsp.m_pending, 2);
    EXPECT_FLOAT_EQ(dsp.m_voltage[1], 0.0f);
    EXPECT_EQ(dsp.m_keyLed, 1);
    // A later call reaches the blocked time (times count from each call's start).
    dsp.NoteOn(0, 60, 0);
    dsp.render(5001);
    EXPECT_EQ(dsp.m_pending, 0);
    EXPECT_FLOAT_EQ(dsp.m_voltage[0], 0.5f);
    EXPECT_FLOAT_EQ(dsp.m_voltage[1], 0.7f);
    EXPECT_EQ(dsp.m_keyLed, 0);
    EXPECT_FLOAT_EQ(dsp.voice().outKbdTrig[0], 0.33333f);
}

TEST(Vq40Frame, FullRingIsFlushedBeforeTheNextEvent) {
    Vq40Probe dsp;
    for (int i = 0; i < 16383; ++i)
        dsp.TriggerOut(100000, float(i) * 0.001f, i % 16);
    EXPECT_EQ(dsp.m_pending, 16383);
    EXPECT_FLOAT_EQ(dsp.m_triggerOut[0], 0.33333f);
    dsp.VoltageCOut(100000, 0.1f);
    EXPECT_EQ(dsp.m_pending, 1);
    EXPECT_FLOAT_EQ(dsp.m_triggerOut[16382 % 16], 16.382f);
    EXPECT_FLOAT_EQ(dsp.m_voltage[2], 0.0f);
}

TEST(Vq40Frame, TimedCallsRefuseWhatWouldIndexOutOfBounds) {
    Vq40Probe dsp;
    dsp.NoteOn(0, 128, 100);
    dsp.NoteOn(0, -1, 100);
    dsp.SetExtModValue(2, 1.0f, 0);
    dsp.TriggerOut(0, 0.5f, 16);
    dsp.ParamAutomation(0, 57, 500);
    dsp.SetParameterDirect(0, -3, 1);
    dsp.VoltageAOut(-5, std::nanf(""));
    EXPECT_EQ(dsp.m_pending, 2);
    dsp.render(4);
    EXPECT_EQ(dsp.m_pending, 0);
    EXPECT_EQ(dsp.m_keyLed, 0);
    for (float t : dsp.m_triggerOut)
        EXPECT_FLOAT_EQ(t, 0.33333f);
    EXPECT_FLOAT_EQ(dsp.m_voltage[0], 0.0f);
    // Automation scales a normalised 0..1000 value onto the parameter's range.
    dsp.ParamAutomation(0, 5, 1000);
    dsp.ParamAutomation(0, 0, 500);
    dsp.render(1);
    EXPECT_EQ(dsp.GetParameter(5), 1200);
    EXPECT_EQ(dsp.GetParameter(0), 2);
}

TEST(Vq40Frame, FloatPathAddsAndFadesInOver20Milliseconds) {
    Vq40Probe dsp;
    dsp.SetParameter(2, 2);
    dsp.NoteOn(0, 57, 127);
    std::vector<float> left(4410, 0.5f), right(4410, 0.5f);
    float* outs[2] = {left.data(), right.data()};
    dsp.Process(nullptr, outs, 4410);
    // The pan starts at the centre, so both sides carry the voice alike.
    EXPECT_EQ(left, right);
    float most = 0.0f;
    for (float s : left)
        most = std::max(most, std::fabs(s - 0.5f));
    EXPECT_GT(most, 0.05f);
    // The fade level reaches 1 after 882 samples (20 ms) and stays there.
    Vq40Probe fresh;
    fresh.render(881);
    EXPECT_LT(fresh.m_fade, 1.0f);
    EXPECT_GT(fresh.m_fade, 0.99f);
    fresh.render(2);
    EXPECT_FLOAT_EQ(fresh.m_fade, 1.0f);
    fresh.SetMuteFlag(1);
    fresh.render(882);
    EXPECT_EQ(fresh.m_fade, 0.0f);
}

TEST(Vq40Frame, FixedPathOverwritesAndFollowsVolume) {
    Vq40Probe dsp;
    dsp.SetParameter(2, 2);
    dsp.NoteOn(0, 57, 127);
    auto out = dsp.renderShort(4410);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 1000);
    EXPECT_GE(dsp.m_fadeFixed, (int64_t(1) << 31) - 100);

    // Volume 0 suspends: outputs are written as 0.
    dsp.SetParameter(35, 0);
    EXPECT_FALSE(dsp.m_active);
    std::vector<short> l(64, 123), r(64, 123);
    short* outs[2] = {l.data(), r.data()};
    dsp.ProcessReplacing(nullptr, outs, 64);
    EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](short s) { return s == 0; }));
    EXPECT_EQ(dsp.GetLedStatus(1), 0);

    // Volume 101 resumes with a 20 ms fade-in from silence.
    dsp.SetParameter(35, 101);
    EXPECT_TRUE(dsp.m_active);
    EXPECT_EQ(dsp.m_fadeFixed, 0);
    EXPECT_FALSE(dsp.m_mute);
    dsp.renderShort(441);
    EXPECT_NEAR(double(dsp.m_fadeFixed) / 2147483648.0, 0.5, 0.01);
}

TEST(Vq40Frame, FixedPathUpdatesPitchEvery16Samples) {
    Vq40Probe dsp;
    dsp.SetParameter(2, 2);
    dsp.NoteOn(0, 60, 100);
    dsp.renderShort(64);
    const float before = dsp.m_inc1;
    // Pitch moves up an octave at sample 5; the 16-bit path takes it at its next 16th sample.
    dsp.OctaveEvent(5, 12.0f);
    dsp.renderShort(16);
    EXPECT_FLOAT_EQ(dsp.m_inc1, before);
    dsp.renderShort(1);
    EXPECT_NEAR(dsp.m_inc1 / before, 2.0f, 1e-3f);
    // The float path follows at once.
    Vq40Probe floating;
    floating.SetParameter(2, 2);
    floating.NoteOn(0, 60, 100);
    floating.render(64);
    floating.OctaveEvent(5, 12.0f);
    floating.render(6);
    EXPECT_NEAR(floating.m_inc1 / before, 2.0f, 1e-3f);
}

TEST(Vq40Frame, LedStatusCountsLitSamples) {
    Vq40Probe dsp;
    dsp.InitLedStatus();
    dsp.NoteOn(0, 60, 100);
    dsp.render(100);
    float sums[4];
    EXPECT_EQ(dsp.GetLedStatus2(sums), 100.0f);
    EXPECT_EQ(sums[1], 100.0f);
    EXPECT_EQ(dsp.GetLedStatus(1), 1);
    EXPECT_EQ(dsp.GetLedStatus(4), 0);
    EXPECT_EQ(dsp.GetLedStatus2(sums), 0.0f);
}

} // namespace
