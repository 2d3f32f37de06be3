// The host's render path: fades, output gain and the host object's lifecycle answers.

#include <gtest/gtest.h>

#include <vector>

#include "ZoltryLoadFixture.h"
#include "app/CQ9Host.h"
#include "app/CQ9Vst.h"

using velmar::q9app::CQ9Host;
using velmar::q9app::CQ9Vst;

namespace {

struct NoteOffs : CQHSHostListener {
    std::vector<int> notes;
    void OnNoteOff(int note, int) override { notes.push_back(note); }
};

int StepsTo(float start, bool in, float goal) {
    float g = start;
    int steps = 0;
    while (g != goal && steps < 1000) {
        g = CQ9Host::FadeStep(g, in);
        ++steps;
    }
    return steps;
}

} // namespace

TEST(ZoltryRenderPath, FadesTake31SamplesInAndAtMost52Out) {
    EXPECT_EQ(StepsTo(0.0f, true, 1.0f), 31);
    EXPECT_EQ(StepsTo(1.0f, false, 0.0f), 52);
}

TEST(ZoltryRenderPath, MutedPartFadesOutAndUnmutedFadesBackIn) {
    CQ9Vst vst(nullptr);
    ASSERT_TRUE(vst.Initialize());
    CQ9Host& host = *vst.GetHost();
    host.GetTgData().timbre[0].channel &= uint8_t(~0x10); // part 0 on
    std::vector<float> l(32), r(32);
    float* out[2] = {l.data(), r.data()};
    host.VstProcessReplacing(nullptr, out, 32);
    host.VstProcessReplacing(nullptr, out, 32);
    EXPECT_EQ(host.GetPartFadeGain(0), 1.0f);
    EXPECT_EQ(host.GetPartFadeGain(1), 0.0f); // off parts keep their gain
    host.SetAudiblePartsMask(0x1FE);
    host.VstProcessReplacing(nullptr, out, 32);
    host.VstProcessReplacing(nullptr, out, 32);
    EXPECT_EQ(host.GetPartFadeGain(0), 0.0f);
}

TEST(ZoltryRenderPath, NewHostStartsSilentAtTempo120AndPanicSendsEveryNoteOff) {
    CQ9Vst vst(nullptr);
    ASSERT_TRUE(vst.Initialize());
    CQ9Host& host = *vst.GetHost();
    EXPECT_EQ(host.GetMode(), 0);
    EXPECT_EQ(host.GetTempo(), 120.0f);
    EXPECT_EQ(host.GetGlobalParam().MasterTune(), 44000);
    vst.setSampleRate(48000.0f);
    vst.resume();
    std::vector<float> l(256, 1.0f), r(256, 1.0f);
    float* out[2] = {l.data(), r.data()};
    vst.processReplacing(nullptr, out, 256);
    for (float v : l)
        EXPECT_EQ(v, 0.0f);
    NoteOffs listener;
    host.AddListener(&listener);
    host.SetPanic();
    ASSERT_EQ(listener.notes.size(), 128u);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(listener.notes[size_t(i)], i);
    host.RemoveListener(&listener);
}

TEST(ZoltryRenderPath, BlockSizeInForceKeepsTheEngineBuffers) {
    CQ9Vst vst(nullptr);
    ASSERT_TRUE(vst.Initialize());
    CQ9Host& host = *vst.GetHost();
    float* before = host.GetToneGeneratorBuffer(0, 0);
    host.SetBlockSize(32);
    EXPECT_EQ(host.GetToneGeneratorBuffer(0, 0), before);
    host.SetBlockSize(64);
    std::vector<float> l(64), r(64);
    float* out[2] = {l.data(), r.data()};
    host.VstProcessReplacing(nullptr, out, 64);
    EXPECT_NE(host.GetToneGeneratorBuffer(8, 3), nullptr);
}

TEST(ZoltryRenderPath, PanicStopsEveryVoiceOfAHeldChord) {
    zoltry_test::SoundingHost s;
    for (const int note : {48, 52, 55, 60, 64})
        s.Midi(0x90, note, 100);
    const double playing = s.Render(40);
    ASSERT_GE(s.ActiveVoices(), 5);
    ASSERT_GT(playing, 1e-3);
    s.host->SetPanic();
    EXPECT_EQ(s.listener.noteOffs, 128);
    EXPECT_EQ(s.host->GetToneGenerator().HeldVoices(), 0);
    // After the 32-sample fast fade nothing of the chord is left in the tone generator's
    // output; the lanes are returned at their next control update.
    s.Render(2);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(s.host->GetToneGeneratorBuffer(0, c)[i], 0.0f);
    s.Render(22);
    EXPECT_EQ(s.ActiveVoices(), 0);
}
