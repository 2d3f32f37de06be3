#include <gtest/gtest.h>

#include "PalvioAUv3/PalvioTG.h"

using namespace velmar::sorvik::plugin;
using velmar::sorvik::plugin::palvio::PalvioTG;

namespace {

// Starts one note on a fresh lane and answers the pitch target of its first oscillator.
float startedPitch(PalvioTG& tg, int note) {
    tg.NoteOn(note, 100);
    const int v = tg.PlayingVoices().tail()->data.voice;
    const float p = tg.VoiceGroup(v / 4).pitchTarget[0][v % 4];
    tg.AllSoundOff();
    tg.Setup();
    return p;
}

} // namespace

TEST(PalvioTGVoiceStart, PitchFollowsScaleTypeAndKey) {
    struct Case {
        int scaleType, key, note;
        float offset;
    };
    const Case cases[] = {
        {0, 5, 61, 0.0f},           {2, 11, 0, -30.0f / 99.0f}, // interval taken in 0..11, never negative
        {2, 0, 64, -14.0f / 99.0f}, {2, 2, 8, -32.0f / 99.0f},  {3, 2, 5, 16.0f / 99.0f},
        {3, 0, 70, 18.0f / 99.0f},  {4, 7, 60, 0.25f}, // user scales ignore the key
        {4, 0, 61, -0.99f},         {15, 3, 62, 0.5f},
    };
    for (const Case& c : cases) {
        PalvioTG tg;
        ASSERT_TRUE(tg.SetUserScale(0, 0, 25));
        ASSERT_TRUE(tg.SetUserScale(0, 1, -99));
        ASSERT_TRUE(tg.SetUserScale(11, 2, 50));
        tg.SetGlobalParameter(1, float(c.scaleType) / 15.0f, false);
        tg.SetGlobalParameter(2, float(c.key) / 11.0f, false);
        SCOPED_TRACE(testing::Message() << "type " << c.scaleType << " key " << c.key << " note " << c.note);
        EXPECT_NEAR(startedPitch(tg, c.note), float(c.note) + c.offset, 1e-5f);
    }
}

TEST(PalvioTGVoiceStart, RandomTuningStaysSmallAndIsPerInstance) {
    PalvioTG a;
    PalvioTG b;
    a.SetGlobalParameter(1, 1.0f / 15.0f, false);
    b.SetGlobalParameter(1, 1.0f / 15.0f, false);
    int nonZero = 0;
    for (int i = 0; i < 2000; ++i) {
        const float offset = a.TuningOffset(60);
        ASSERT_GE(offset, -16.0f / 99.0f - 1e-6f);
        ASSERT_LE(offset, 15.0f / 99.0f + 1e-6f);
        ASSERT_FLOAT_EQ(b.TuningOffset(60), offset)
            << "each instance runs its own sequence from the same seed";
        nonZero += offset != 0.0f ? 1 : 0;
    }
    EXPECT_GT(nonZero, 0);
}

TEST(PalvioTGVoiceStart, AnalogOffsetsAreHandedOutInTurn) {
    PalvioTG tg;
    const float expected[] = {-0.0281f, 0.162f, 0.2299f, 0.1742f, -0.1941f, 0.4802f};
    for (int i = 0; i < 6; ++i)
        tg.NoteOn(60 + i, 100);
    for (int v = 0; v < 6; ++v)
        EXPECT_FLOAT_EQ(tg.VoiceGroup(v / 4).analogOffset[v % 4], expected[v]);
    for (int i = 0; i < 256; ++i) {
        EXPECT_GE(PalvioTG::AnalogTableValue(i), -0.5f);
        EXPECT_LE(PalvioTG::AnalogTableValue(i), 0.5f);
    }
}

TEST(PalvioTGVoiceStart, StartWritesPerVoiceSourcesAndResetsTheLane) {
    PalvioTG tg;
    tg.NoteOn(64, 127);
    const auto& group = tg.VoiceGroup(0);
    EXPECT_FLOAT_EQ(tg.VoiceSourceValue(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(tg.VoiceSourceValue(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(tg.VoiceSourceValue(2, 0), 0.5f);
    EXPECT_FLOAT_EQ(tg.VoiceSourceValue(3, 0), 0.0f);
    // The counter was set to the sample rate, so the start's own update ran and consumed it.
    EXPECT_EQ(group.controlCounter[0], 0);
    // VCO 1 plays a saw: its PCM steps wait until it turns to PCM, from the pitch kept here.
    EXPECT_NE(group.pcmRelative[0][0], 0.0f);
    EXPECT_GT(group.vcoIncrement[0][0], 0);
    EXPECT_FLOAT_EQ(group.cutoff.value[0], 0.0011671730f);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(group.vcoOn[k][0], -1);
}
