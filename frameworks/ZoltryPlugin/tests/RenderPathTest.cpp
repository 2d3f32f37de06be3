// The host's render path: fades, output gain and the host object's lifecycle answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// The adding render scales what the buffers held: the gain moves from the current to the
// target by 1/32 of the way a sample, a result below 1e-5 becomes an exact zero, and the
// master volume (clamped to 0..1) is left to the replacing render.
TEST(ZoltryRenderPath, TheOutputGainReachesItsTargetOnTheBlocksLastSample) {
    CQ9Vst vst(nullptr);
    ASSERT_TRUE(vst.Initialize());
    CQ9Host& host = *vst.GetHost();
    host.SetMasterVolume(3.0f);
    EXPECT_EQ(host.GetMasterVolume(), 1.0f);
    host.SetMasterVolume(0.25f);
    host.SetOutputGain(0.5f);
    std::vector<float> l(32, 1.0f), r(32, 8e-6f);
    float* out[2] = {l.data(), r.data()};
    host.VstProcess(nullptr, out, 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ(l[size_t(i)], 1.0f - 0.5f * float(i + 1) / 32.0f) << i;
    for (float v : r)
        EXPECT_EQ(v, 0.0f) << "below 1e-5 after the gain";
    std::fill(l.begin(), l.end(), 1.0f);
    host.VstProcess(nullptr, out, 32);
    for (float v : l)
        EXPECT_FLOAT_EQ(v, 0.5f) << "settled at the output gain";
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
