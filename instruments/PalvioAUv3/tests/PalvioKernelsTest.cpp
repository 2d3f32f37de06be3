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

// Moving a PCM position over many samples at once lands where as many single steps do:
// through the attack into the loop, across loop ends (a step shorter and one longer than the
// loop, loops ending at the last pair of frames and at the buffer's end), onto a held end, and from the positions and zones a single step treats apart
// (before the buffer, past its end, a zone ending past the buffer, a loop start past the
// end, no step, a backward loop step), on a missing and a one-frame buffer.
TEST(PalvioKernels, PcmPositionsMovedAtOnceMatchStepByStep) {
    struct Zone {
        const char* name;
        int64_t position;
        uint32_t loopStart, end;
        uint32_t step;
        int32_t loopStep;
    };
    const Zone zones[] = {
        {"attack into a loop", 0, 30, 90, 3 * 8192 + 77, 8192 + 1234},
        {"inside a loop", 50 * 8192 + 17, 30, 90, 8192, 2 * 8192 + 4001},
        {"a loop of one frame", 10 * 8192, 40, 41, 5000, 3000},
        {"a step longer than the loop", 35 * 8192, 30, 34, 8192, 9 * 8192 + 5},
        {"a loop up to the last pair of frames", 80 * 8192 + 5, 70, 99, 8192, 3 * 8192 + 11},
        {"a loop up to the buffer's end", 80 * 8192, 70, 100, 8192, 2 * 8192 + 3},
        {"held end", 20 * 8192 + 300, 95, 95, 2 * 8192 + 99, 8192},
        {"held end, loop start past it", 20 * 8192, 99, 60, 8192 + 3, 4 * 8192},
        {"before the buffer", -7 * 8192 - 5, 30, 90, 8192 + 100, 8192},
        {"past the buffer's end", 150 * 8192, 30, 90, 8192, 8192 + 8},
        {"a zone ending past the buffer", 60 * 8192, 70, 140, 8192 + 512, 3 * 8192},
        {"no step", 45 * 8192 + 1, 30, 90, 0, 0},
        {"a backward loop step", 60 * 8192, 30, 90, 8192, -8192 - 9},
    };
    std::vector<int16_t> pcm(100);
    PalvioTG::KERNEL_CONTEXT ctx;
    for (uint32_t frames : {100u, 1u, 0u}) {
        ctx.pcm[0] = frames == 0 ? nullptr : pcm.data();
        ctx.pcmFrames[0] = frames;
        for (const Zone& z : zones) {
            for (int steps : {0, 1, 2, 3, 17, 64, 129, 700, 2048}) {
                SCOPED_TRACE(testing::Message() << z.name << ", " << frames << " frames, " << steps << " steps");
                auto stepped = std::make_unique<PalvioTG::VOICE_PARAM>();
                stepped->pcmPosition[0][2] = z.position;
                stepped->pcmLoopStart[0][2] = z.loopStart;
                stepped->pcmEnd[0][2] = z.end;
                stepped->pcmStep[0][2] = z.step;
                stepped->pcmLoopStep[0][2] = z.loopStep;
                auto moved = std::make_unique<PalvioTG::VOICE_PARAM>(*stepped);
                for (int i = 0; i < steps; ++i)
                    PalvioKernels::AdvanceOscPCM(*stepped, 2, 0, ctx);
                PalvioKernels::AdvanceOscPCMBy(*moved, 2, 0, ctx, steps);
                ASSERT_EQ(moved->pcmPosition[0][2], stepped->pcmPosition[0][2]);
            }
        }
    }
}

// Before a run, only a PCM VCO at level 0, aimed at 0, in every active lane moves ahead
// (its active lanes only) and is marked; one heard or about to be heard in some lane, an
// analog VCO and a group without active lanes stay as they are.
TEST(PalvioKernels, OnlyPcmUnheardThroughTheRunMovesAhead) {
    std::vector<int16_t> pcm(64);
    PalvioTG::KERNEL_CONTEXT ctx;
    for (int k = 0; k < 4; ++k) {
        ctx.pcm[k] = pcm.data();
        ctx.pcmFrames[k] = uint32_t(pcm.size());
        ctx.waveform[k] = PalvioKernels::kWavePCM;
    }
    ctx.waveform[3] = 1; // saw
    auto groups = std::make_unique<PalvioTG::VOICE_PARAM[]>(2);
    PalvioTG::VOICE_PARAM* pointers[2] = {&groups[0], &groups[1]};
    for (int gi = 0; gi < 2; ++gi)
        for (int k = 0; k < 4; ++k)
            for (int lane = 0; lane < 4; ++lane) {
                groups[gi].pcmEnd[k][lane] = groups[gi].pcmLoopStart[k][lane] = 60;
                groups[gi].pcmStep[k][lane] = 8192;
            }
    groups[0].activeMask = 0b0101;
    groups[0].vcoLevel[1].value[2] = 0.5f;  // VCO 2 heard in an active lane
    groups[0].vcoLevel[2].target[0] = 0.1f; // VCO 3 rising in an active lane
    groups[0].vcoLevel[0].value[1] = 0.5f;  // VCO 1 heard in an inactive lane only
    ASSERT_TRUE(PalvioKernels::MovePcmAhead(ctx, 2, pointers, 5));
    EXPECT_EQ(groups[0].pcmAhead, 1u);
    EXPECT_EQ(groups[1].pcmAhead, 0u);
    const int64_t expected[4][4] = {{5 * 8192, 0, 5 * 8192, 0}, {}, {}, {}};
    for (int gi = 0; gi < 2; ++gi)
        for (int k = 0; k < 4; ++k)
            for (int lane = 0; lane < 4; ++lane)
                EXPECT_EQ(groups[gi].pcmPosition[k][lane], gi == 0 ? expected[k][lane] : 0)
                    << "group " << gi << ", VCO " << k + 1 << ", lane " << lane;
    PalvioKernels::ClearPcmAhead(2, pointers);
    EXPECT_EQ(groups[0].pcmAhead, 0u);
}
