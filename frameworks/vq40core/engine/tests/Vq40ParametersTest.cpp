// Parameters: value conversions, refusal of ids outside the table, the patch panel with
// its normalled connections, and the display texts.
#include <cmath>

#include <gtest/gtest.h>

#include "Vq40Probe.h"

namespace {

TEST(Vq40Parameters, ScaleValueMapsOntoTheRange) {
    struct Case {
        int value, min, max, expected;
    };
    for (const Case& c : {Case{1000, -1200, 1200, 1200}, Case{500, 0, 3, 2}, Case{249, 0, 3, 0},
                          Case{250, 0, 3, 1}, Case{1000, 0, 3, 3}, Case{0, -500, 500, -500},
                          Case{700, 0, 1000, 700}, Case{5000, 0, 1, 1}, Case{1000, 0, 41, 41}})
        EXPECT_EQ(CVq40Dsp::ScaleValue(c.value, c.min, c.max), c.expected)
            << c.value << " onto " << c.min << ".." << c.max;
}

TEST(Vq40Parameters, IdsOutsideTheTableAreRefusedAndValuesClamped) {
    Vq40Probe dsp;
    dsp.SetParameter(57, 5);
    dsp.SetParameter(-1, 5);
    dsp.SetParameter(1000000, 5);
    dsp.SetParameter(5, 5000);
    EXPECT_EQ(dsp.GetParameter(5), 1200);
    dsp.SetParameter(40, -7);
    EXPECT_EQ(dsp.GetParameter(40), 0);
    EXPECT_EQ(dsp.voice().patch[CVq40Dsp::kTotalIn], dsp.voice().outMgA);
    dsp.SetParameter(52, 45);
    EXPECT_EQ(dsp.GetParameter(52), 41);
    EXPECT_EQ(dsp.voice().patch[CVq40Dsp::kSampleHoldIn], &dsp.m_triggerOut[15]);
}

TEST(Vq40Parameters, PatchPointsRouteEverySourceAndRestoreTheirNormal) {
    Vq40Probe dsp;
    VOICE_PARAM& v = dsp.voice();
    // Source 0 gives the normalled connection, or none.
    struct Normal {
        int id;
        const float* normal;
    };
    const Normal normals[] = {
        {40, v.outMgA}, {41, v.outEg1Minus}, {42, v.zero},  {43, v.eg2FilterOut}, {44, v.eg2FilterOut},
        {45, v.zero},   {46, v.outKbdCv},    {47, nullptr}, {48, nullptr},        {49, v.outEg1Vca},
        {50, nullptr},  {51, v.outKbdTrig},  {52, v.zero},  {53, nullptr},        {54, nullptr}};
    for (const Normal& n : normals) {
        const int point = n.id - 40;
        for (int source = 1; source < CVq40Dsp::kNumSources; ++source) {
            if (n.id == 51 && source == 22)
                continue; // the multiple-trigger value is not taken by KBD TRIG IN
            dsp.SetParameter(n.id, source);
            ASSERT_EQ(v.patch[point], dsp.SourcePointer(source)) << n.id << " from " << source;
            ASSERT_NE(v.patch[point], nullptr);
        }
        dsp.SetParameter(n.id, 0);
        EXPECT_EQ(v.patch[point], n.normal) << n.id;
    }
    // Sources read live values: voltage A through SAMPLE HOLD IN.
    dsp.SetParameter(52, 23);
    dsp.VoltageAOut(0, 0.2f);
    dsp.render(2000);
    EXPECT_NEAR(v.outSampleHold[0], 0.2f, 1e-4f);

    dsp.SetParameter(51, 22);
    EXPECT_EQ(v.patch[CVq40Dsp::kKbdTrigIn], v.outKbdTrig);

    // VCA INIGAIN IN marks every block as running while patched.
    dsp.SetParameter(45, 23);
    EXPECT_TRUE(v.flags & 0x10);
    dsp.SetParameter(45, 0);
    EXPECT_FALSE(v.flags & 0x10);

    // The patch mixer sums its two inputs into source 21, clamped to ±1.
    dsp.SetParameter(55, 23);
    dsp.SetParameter(56, 24);
    dsp.VoltageAOut(0, 0.7f);
    dsp.VoltageBOut(0, 0.6f);
    dsp.render(1);
    EXPECT_FLOAT_EQ(dsp.m_analogMixer, 1.0f);
    dsp.SetParameter(55, 0);
    dsp.SetParameter(56, 0);
    dsp.AnalogMixerOut(0, 0.25f);
    dsp.render(1);
    EXPECT_FLOAT_EQ(dsp.m_analogMixer, 0.25f);
}

TEST(Vq40Parameters, ScalesAndTuneGiveTheirPitch) {
    Vq40Probe dsp;
    struct Case {
        int id, value;
        float semitones; // relative to 440 Hz for note 69
        bool vco2;
    };
    for (int pitchClass = 2; pitchClass <= 13; ++pitchClass)
        dsp.SetGlobalParameter(pitchClass, 1.0f / 1.98f); // no pitch-class offsets
    dsp.NoteOn(0, 69, 100);
    const Case cases[] = {{2, 0, -24, false},   {2, 1, -12, false},  {2, 2, 0, false},  {2, 3, 12, false},
                          {2, 7, 12, false},    {6, 0, -12, true},   {6, 1, 0, true},   {6, 3, 24, true},
                          {5, -1200, 12, true}, {5, 1200, 36, true}, {7, 500, 37, true}};
    for (const Case& c : cases) {
        dsp.SetParameter(c.id, c.value);
        dsp.render(256);
        const float expected = 440.0f * std::pow(2.0f, c.semitones / 12.0f) / 44100.0f;
        EXPECT_NEAR((c.vco2 ? dsp.m_inc2 : dsp.m_inc1) / expected, 1.0f, 0.0012f) << c.id << " = " << c.value;
    }
}

TEST(Vq40Parameters, DisplayTexts) {
    Vq40Probe dsp;
    struct Case {
        int id, value;
        const char* text;
    };
    const Case cases[] = {{0, 0, "Triangle"},  {0, 3, "Noise"},     {0, 4, ""},          {2, 2, " 8'"},
                          {2, 0, "32'"},       {4, 2, "Pulse 10%"}, {4, 3, "Ring Mod."}, {6, 3, " 2'"},
                          {5, 1200, "+12.00"}, {5, 0, "+0.00"},     {7, -500, "-5.00"},  {8, 1000, "10.00"},
                          {8, 0, "0.00"},      {21, 500, "5.00"},   {37, 1, "On"},       {39, 0, "Off"},
                          {38, 2, ""},         {40, 5, ""},         {56, 0, ""},         {57, 0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(dsp.GetParameterValueExpression(c.id, c.value), c.text) << c.id << " " << c.value;
    dsp.SetParameter(38, 1);
    EXPECT_EQ(dsp.GetParameterValueExpression(21, 500), "1/4");
    EXPECT_EQ(dsp.GetParameterValueExpression(21, 0), "8/1");
    EXPECT_EQ(dsp.GetParameterValueExpression(21, 1000), "1/64");
    EXPECT_EQ(CVq40Dsp::getNumStr(-5, true), "-0.05");
}

} // namespace
