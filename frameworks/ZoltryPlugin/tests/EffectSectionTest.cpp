// The two-slot effect section: routings, gains, pan matrix, silence skipping, and type
// and routing changes while audio runs.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectFixtures.h"
#include "fx/CQ9fxREVDsp.h"

using velmar::q9app::CQ9fxREVDsp;
using namespace zoltry_fx_test;

namespace {

// Renders blocks with constant inputs and returns the last block.
Quad RunConstant(CQ9fx& fx, const float (&level)[4], int blocks, int effectsOn = 1) {
    Quad q;
    for (int c = 0; c < 4; ++c)
        std::fill(q.in[size_t(c)].begin(), q.in[size_t(c)].end(), level[c]);
    for (int b = 0; b < blocks; ++b)
        q.Run(fx, effectsOn);
    return q;
}

bool IsReverb(CQ9fxDsp* dsp) {
    return dynamic_cast<CQ9fxREVDsp*>(dsp) != nullptr;
}

} // namespace

TEST(ZoltryEffectSection, NewSectionRunsBothEmptySlotsInParallelWithGainsGlidingUp) {
    CQ9fx fx;
    EXPECT_TRUE(fx.IsValid());
    EXPECT_EQ(fx.GetActiveRouting(), 0);
    EXPECT_EQ(fx.GetRequestedRouting(), 0);
    EXPECT_EQ(fx.GetParameter(2, 0), 0);
    EXPECT_EQ(fx.GetParameter(2, 1), 0);
    EXPECT_EQ(fx.GetParameter(2, 8), 0);
    EXPECT_FALSE(fx.GetCurrentDsp(0)->IsChanging());
    EXPECT_FALSE(fx.GetCurrentDsp(1)->IsChanging());

    const float level[4] = {0.5f, -0.5f, 0.25f, -0.25f};
    Quad q = RunConstant(fx, level, 1);
    // Each output carries its own input only (both pan pairs are off), scaled by a gain
    // that starts near 0 and rises.
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(q.out[size_t(c)][0] / level[c], 0.005f, 1e-4f) << c;
        for (int i = 1; i < 32; ++i)
            ASSERT_GT(q.out[size_t(c)][size_t(i)] / level[c], q.out[size_t(c)][size_t(i - 1)] / level[c]);
    }
    q = RunConstant(fx, level, 100);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(q.out[size_t(c)][31], level[c], 1e-4f) << c;
}

TEST(ZoltryEffectSection, PanBytesTurnTheirPairOnAndPlaceSlotOnesOutput) {
    struct Case {
        int byte;
        int index;
        float left, right;
    };
    for (const Case& c :
         {Case{128, 0, 0.0f, 0.0f}, Case{100, 0, 0.0f, 0.0f}, Case{129, 1, 0.998046875f, 0.0f},
          Case{229, 101, 0.0f, 0.998046875f}, Case{179, 51, 0.498046875f, 0.5f}}) {
        CQ9fx fx;
        fx.SetParameter(2, 6, c.byte, 0);
        EXPECT_EQ(fx.GetParameter(2, 6), c.index) << c.byte;
        const float level[4] = {0.0f, 0.0f, 0.5f, 0.0f};
        const Quad q = RunConstant(fx, level, 200);
        // Slot 1's left output reaches outputs 0 and 1 through pair 0, and stays on 2.
        EXPECT_NEAR(q.out[2][31], 0.5f, 1e-4f);
        EXPECT_NEAR(q.out[0][31], 0.5f * c.left, 1e-4f) << c.byte;
        EXPECT_NEAR(q.out[1][31], 0.5f * c.right, 1e-4f) << c.byte;
    }
}

TEST(ZoltryEffectSection, TypeChangeTakesEffectOneBlockLaterWithWhatWasWrittenMeanwhile) {
    CQ9fx fx;
    fx.SetParameter(2, 0, 1, 0);
    fx.SetParameter(0, 5, 1, 0);
    fx.SetParameter(0, 4, 40, 0);
    fx.SetParameter(0, 23, 100, 0); // pre-delay, held while the slot changes
    EXPECT_EQ(fx.GetParameter(2, 0), 1);
    EXPECT_FALSE(IsReverb(fx.GetCurrentDsp(0)));
    EXPECT_TRUE(fx.GetCurrentDsp(0)->IsChanging());
    EXPECT_EQ(fx.GetParameter(0, 23), 100);
    const float level[4] = {0.5f, 0.5f, 0.0f, 0.0f};
    RunConstant(fx, level, 1);
    ASSERT_TRUE(IsReverb(fx.GetCurrentDsp(0)));
    EXPECT_FALSE(fx.GetCurrentDsp(0)->IsChanging());
    EXPECT_EQ(fx.GetParameter(0, 23), 100);
    EXPECT_EQ(fx.GetParameter(0, 3), 40);
    EXPECT_EQ(fx.GetParameter(0, 5), 1);

    // The old effect finishes its block at level 0; the new one keeps the switch state.
    fx.SetParameter(2, 0, 4, 0);
    EXPECT_EQ(fx.GetCurrentDsp(0)->GetParameter(3), 0.0f);
    EXPECT_TRUE(IsReverb(fx.GetCurrentDsp(0)));
    RunConstant(fx, level, 1);
    EXPECT_EQ(fx.GetFxType(0), 4);
    EXPECT_EQ(fx.GetParameter(0, 5), 1);
    EXPECT_EQ(fx.GetParameter(0, 20), 5); // type 4's default reverb time
    EXPECT_EQ(fx.GetFxDefaultParameter(4, 3), 60);
    EXPECT_EQ(fx.GetFxDefaultParameter(1, 20), 35);
}

TEST(ZoltryEffectSection, IdleAfter500SilentBlocksAndOneLoudSampleRevives) {
    CQ9fx fx;
    const float silence[4] = {};
    RunConstant(fx, silence, 499);
    EXPECT_TRUE(fx.IsFxBusActivated(0));
    EXPECT_TRUE(fx.IsFxBusActivated(1));
    RunConstant(fx, silence, 1);
    EXPECT_EQ(fx.GetSilenceCount(0), 500);
    EXPECT_FALSE(fx.IsFxBusActivated(0));
    EXPECT_FALSE(fx.IsFxBusActivated(1));
    Quad q;
    q.in[0][17] = 0.01f;
    q.Run(fx);
    EXPECT_EQ(fx.GetSilenceCount(0), 0);
    EXPECT_EQ(fx.GetSilenceCount(1), 500);
    EXPECT_TRUE(fx.IsFxBusActivated(0));
    EXPECT_FALSE(fx.IsFxBusActivated(1));
    // Effects switched off: nothing runs and no counter moves.
    q.Run(fx, 0);
    EXPECT_EQ(fx.GetSilenceCount(0), 0);
}

TEST(ZoltryEffectSection, RoutingChangeFadesOutSwitchesAndFadesBackIn) {
    CQ9fx fx;
    const float level[4] = {0.5f, 0.5f, 0.0f, 0.0f};
    RunConstant(fx, level, 200);
    fx.SetParameter(2, 8, 1, 0);
    EXPECT_EQ(fx.GetRequestedRouting(), 1);
    int blocks = 0;
    float previous = 1.0f, lowest = 1.0f;
    while (fx.GetActiveRouting() == 0 && blocks < 200) {
        const Quad q = RunConstant(fx, level, 1);
        EXPECT_LT(q.out[0][31], previous);
        previous = q.out[0][31];
        lowest = std::min(lowest, previous);
        ++blocks;
    }
    EXPECT_EQ(fx.GetActiveRouting(), 1);
    EXPECT_GE(blocks, 25); // the gains fade to 0.01 before the switch
    EXPECT_LE(lowest, 0.5f * 0.0101f);
    const Quad q = RunConstant(fx, level, 200);
    EXPECT_NEAR(q.out[0][31], 0.5f, 1e-3f);

    // The routing already in force, written again: both slots are switched anew.
    fx.SetParameter(2, 8, 1, 0);
    EXPECT_TRUE(fx.GetCurrentDsp(0)->IsChanging());
    EXPECT_TRUE(fx.GetCurrentDsp(1)->IsChanging());
    RunConstant(fx, level, 1);
    EXPECT_FALSE(fx.GetCurrentDsp(0)->IsChanging());
    EXPECT_FALSE(fx.GetCurrentDsp(1)->IsChanging());
}

TEST(ZoltryEffectSection, SeriesRoutingsMixTheSecondPairInOrThroughTheMatrix) {
    for (int routing : {1, 2}) {
        CQ9fx fx;
        fx.SetParameter(2, 8, routing, 0);
        fx.SetParameter(2, 6, 129, 0); // pair 0 hard left
        fx.SetParameter(2, 7, 229, 0); // pair 1 hard right
        const float level[4] = {0.25f, 0.125f, 0.5f, 0.0f};
        const Quad q = RunConstant(fx, level, 400);
        if (routing == 1) {
            EXPECT_NEAR(q.out[0][31], 0.25f + 0.5f * 0.998046875f, 1e-3f);
            EXPECT_NEAR(q.out[1][31], 0.125f, 1e-3f);
            EXPECT_EQ(q.out[2][31], 0.5f);
        } else {
            EXPECT_NEAR(q.out[0][31], 0.25f * 0.998046875f, 1e-3f);
            EXPECT_NEAR(q.out[1][31], 0.125f * 0.998046875f, 1e-3f);
            EXPECT_EQ(q.out[2][31], 0.0f);
        }
        EXPECT_TRUE(fx.IsFxBusActivated(1)); // the second input pair carries sound
    }
}

TEST(ZoltryEffectSection, CallsLongerThanABlockSoundAsBlocksAndOddIdsAreIgnored) {
    CQ9fx whole, blocks;
    for (CQ9fx* fx : {&whole, &blocks}) {
        fx->SetParameter(2, 0, 2, 0);
        fx->SetParameter(0, 5, 1, 0);
        fx->SetMasterLevel(0.3f, 0);
        // Ignored: slots, section ids and DSP ids outside their tables, and types past 34.
        fx->SetParameter(3, 0, 5, 0);
        fx->SetParameter(-1, 0, 5, 0);
        fx->SetParameter(0, 32, 5, 0);
        fx->SetParameter(2, 12, 5, 0);
        fx->setParameter(76, 1.0f);
        fx->SetParameter(2, 1, 99, 0);
    }
    EXPECT_EQ(whole.GetParameter(2, 1), 34);
    EXPECT_EQ(whole.GetParameter(5, 0), 0);
    EXPECT_EQ(whole.getParameter(76), 0.0f);
    EXPECT_EQ(whole.GetFxDefaultParameter(35, 3), 0);
    EXPECT_FLOAT_EQ(whole.GetMasterLevel(), 0.3f);
    std::vector<std::vector<float>> in(4, std::vector<float>(3200)), a(in), b(in);
    for (size_t i = 0; i < 3200; ++i)
        in[0][i] = in[1][i] = 0.4f * std::sin(0.05f * float(i));
    float* ip[4];
    float* ap[4];
    float* bp[4];
    for (int c = 0; c < 4; ++c) {
        ip[c] = in[size_t(c)].data();
        ap[c] = a[size_t(c)].data();
        bp[c] = b[size_t(c)].data();
    }
    whole.processReplacing(ip, ap, 3200, 1);
    for (int at = 0; at < 3200; at += 32) {
        float* i4[4];
        float* o4[4];
        for (int c = 0; c < 4; ++c) {
            i4[c] = ip[c] + at;
            o4[c] = bp[c] + at;
        }
        blocks.processReplacing(i4, o4, 32, 1);
    }
    EXPECT_EQ(a, b);
    EXPECT_GT(Peak(a[0]), 0.1f);
}

TEST(ZoltryEffectSection, TypeChangesMidNoteGlideInsteadOfClicking) {
    CQ9fx fx;
    fx.SetParameter(2, 0, 0, 0);
    Quad q;
    std::vector<float> out;
    int sample = 0;
    auto render = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < 32; ++i, ++sample)
                q.in[0][size_t(i)] = q.in[1][size_t(i)] =
                    0.5f * std::sin(6.2831853f * 440.0f * float(sample) / 31250.0f);
            q.Run(fx);
            out.insert(out.end(), q.out[0].begin(), q.out[0].end());
        }
    };
    render(100);
    const size_t steady = out.size();
    render(50);
    const float sineBend = MaxBend(out, steady, out.size());
    // Host-style changes: type, switch on, balance (which sets the level).
    const int changes[][2] = {{1, 40}, {4, 60}, {6, 40}, {0, 0}};
    for (const auto& change : changes) {
        const size_t at = out.size();
        fx.SetParameter(2, 0, change[0], 0);
        fx.SetParameter(0, 5, 1, 0);
        fx.SetParameter(0, 4, change[1], 0);
        render(150);
        ASSERT_EQ(fx.GetFxType(0), change[0]);
        EXPECT_LT(MaxBend(out, at - 32, at + 640), 4.0f * sineBend + 0.01f) << "to type " << change[0];
    }
}
