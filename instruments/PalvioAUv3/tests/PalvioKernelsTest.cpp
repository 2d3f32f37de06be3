#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "PalvioAUv3/PalvioKernels.h"

using velmar::sorvik::plugin::palvio::PalvioKernels;
using velmar::sorvik::plugin::palvio::PalvioTG;

TEST(PalvioKernels, VpmCosineFollowsTheCosineOfThePhase) {
    EXPECT_NEAR(PalvioKernels::VpmCosine(0), 1.00007f, 2e-5f);
    EXPECT_NEAR(PalvioKernels::VpmCosine(1 << 30), 0.0f, 1e-4f);
    EXPECT_NEAR(PalvioKernels::VpmCosine(INT_MIN), -1.00007f, 2e-5f);
    for (int64_t p = INT_MIN; p <= INT_MAX; p += 99999989) {
        const double expected = std::cos(std::numbers::pi * double(p) / 2147483648.0);
        ASSERT_NEAR(PalvioKernels::VpmCosine(int32_t(p)), expected, 1.5e-4) << p;
    }
}

TEST(PalvioKernels, PcmLoopsByWholeLoopsAndHoldsWithoutLoop) {
    std::vector<int16_t> pcm(40);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(i * 100);
    PalvioTG::KERNEL_CONTEXT ctx;
    ctx.pcm[0] = pcm.data();
    ctx.pcmFrames[0] = uint32_t(pcm.size());
    auto group = std::make_unique<PalvioTG::VOICE_PARAM>();
    auto& g = *group;

    // Looped zone 10..20: a step of 25 frames from frame 18 crosses the end by more than a loop.
    g.pcmLoopStart[0][0] = 10;
    g.pcmEnd[0][0] = 20;
    g.pcmStep[0][0] = 8192;
    g.pcmLoopStep[0][0] = 25 * 8192;
    g.pcmPosition[0][0] = 18 * 8192 + 4096;
    float out = 0.0f;
    PalvioKernels::GenerateOscPCM(out, g, 0, 0, ctx);
    EXPECT_NEAR(out, 1850.0f / 32767.0f, 1e-6f) << "the sample before the step, interpolated";
    EXPECT_EQ(g.pcmPosition[0][0], 13 * 8192 + 4096);

    // Unlooped zone: at the end the voice holds the last sample.
    g.pcmLoopStart[0][0] = 30;
    g.pcmEnd[0][0] = 30;
    g.pcmStep[0][0] = 3 * 8192;
    g.pcmPosition[0][0] = 28 * 8192;
    PalvioKernels::GenerateOscPCM(out, g, 0, 0, ctx);
    EXPECT_NEAR(out, 3000.0f / 32767.0f, 1e-6f);
    EXPECT_EQ(g.pcmPosition[0][0], 28 * 8192);
}

TEST(PalvioKernels, VoiceKernelNoiseRampsAndInactiveGroups) {
    auto groups = std::make_unique<PalvioTG::VOICE_PARAM[]>(2);
    PalvioTG::VOICE_PARAM* pointers[2] = {&groups[0], &groups[1]};
    PalvioTG::KERNEL_CONTEXT ctx;
    groups[0].activeMask = 1;
    groups[0].noiseState[0] = 1;
    groups[0].mixGain[0] = 1.0f;
    groups[0].cutoff.value[0] = 0.1f;
    groups[0].cutoff.target[0] = 0.2f;
    groups[0].cutoff.step[0] = 0.03f;
    groups[1].noiseState[0] = 1;
    groups[1].svfLow[0] = 0.25f;
    groups[1].cutoff.step[0] = 1.0f;

    const int expected[] = {18, -6, 1, -3}; // runs of +0.5 and -0.5
    std::vector<float> noise;
    for (int i = 0; i < 28; ++i) {
        float left = 1.0f, right = 1.0f;
        PalvioKernels::TGCpp(ctx, 2, pointers, &left, &right);
        noise.push_back(groups[0].noiseSample[0]);
    }
    size_t at = 0;
    for (int run : expected) {
        for (int i = 0; i < std::abs(run); ++i, ++at)
            ASSERT_EQ(noise[at], run > 0 ? 0.5f : -0.5f) << "sample " << at;
    }
    EXPECT_FLOAT_EQ(groups[0].cutoff.value[0], 0.2f) << "ramps stop at their target";
    EXPECT_EQ(groups[1].noiseState[0], 1u) << "an inactive group is not touched";
    EXPECT_EQ(groups[1].svfLow[0], 0.25f);
    EXPECT_EQ(groups[1].cutoff.value[0], 0.0f);
}

TEST(PalvioKernels, SyncResetsTheSlaveWhenTheMasterWraps) {
    auto group = std::make_unique<PalvioTG::VOICE_PARAM>();
    PalvioTG::VOICE_PARAM* pointers[1] = {group.get()};
    PalvioTG::KERNEL_CONTEXT ctx;
    ctx.waveform[0] = ctx.waveform[1] = ctx.waveform[2] = ctx.waveform[3] = 1;
    group->activeMask = 1;
    group->vcoPhase[0][0] = INT_MIN + 5;
    group->vcoIncrement[0][0] = 10;
    group->vcoPhase[1][0] = 1000;
    group->vcoIncrement[1][0] = 7;
    PalvioKernels::VcoSyncSingle(ctx, 1, pointers);
    EXPECT_EQ(group->vcoPhase[1][0], INT_MAX);
    PalvioKernels::VcoSyncSingle(ctx, 1, pointers);
    EXPECT_EQ(group->vcoPhase[1][0], INT_MAX - 7) << "no wrap, no reset";
}
