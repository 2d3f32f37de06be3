// The host's effect blocks: routing rows, effect parameters, what reaches the effect
// sections and the notices, and edits made while another thread renders.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "app/CQ9Host.h"
#include "fx/CQ9fx.h"
#include "fx/Q9fxTypes.h"

using velmar::q9app::CQ9fx;
using velmar::q9app::CQ9Host;
using velmar::q9app::INSERT_FX;

namespace {

// A host whose pages and modes can be chosen freely.
struct TestHost : CQ9Host {
    TestHost() : CQ9Host(nullptr) { SetBlockSize(32); }
    bool IsPageValid(PPage) override { return true; }
    bool IsModeValid(PMode) override { return true; }
};

struct Notices : CQHSHostListener {
    std::vector<std::pair<int, int>> insertRows, masterRows;
    std::vector<std::array<int, 3>> insertParams;
    int masterParams = 0;
    void OnInsertFxRoutingChanged(int part, int row) override { insertRows.push_back({part, row}); }
    void OnMasterFxRoutingChanged(int row, int) override { masterRows.push_back({row, 0}); }
    void OnInsertFxParameterChanged(int part, int slot, int parameter) override {
        insertParams.push_back({part, slot, parameter});
    }
    void OnMasterFxParameterChanged(int, int, int) override { ++masterParams; }
};

const INSERT_FX& EditBlock(CQ9Host& host, int part) {
    return host.GetCombiEdit().prog[part].ifx;
}

bool TgCopyMatches(CQ9Host& host, int part) {
    return std::memcmp(&EditBlock(host, part), &host.GetTgData().prog[part].ifx, sizeof(INSERT_FX)) == 0;
}

} // namespace

TEST(ZoltryEffectParams, ChoosingATypeResetsItsBalancesAndParametersFromTheType) {
    TestHost host;
    struct Case {
        int type, left, right, param0;
    };
    for (const Case& c : {Case{27, 30, 40, 250}, Case{5, 40, 40, 15}, Case{1, 40, 40, 35}, Case{0, 0, 0, 0}}) {
        host.SetIFxRoutingParameter(1, 0, 0, c.type, nullptr);
        EXPECT_EQ(host.GetIFxRoutingParameter(1, 0), c.type);
        EXPECT_EQ(host.GetIFxRoutingParameter(1, 2, 1), c.left) << c.type;
        EXPECT_EQ(host.GetIFxRoutingParameter(1, 3, 1), c.right) << c.type;
        EXPECT_EQ(host.GetIFxRoutingParameter(1, 2, 0), c.left) << c.type;
        EXPECT_EQ(host.GetIFxRoutingParameter(1, 3, 0), c.right) << c.type;
        EXPECT_EQ(host.GetIFxParameter(1, 0, 0, 0, nullptr), c.param0) << c.type;
        EXPECT_EQ(host.GetFxSection(2)->GetParameter(2, 0), c.type);
        EXPECT_TRUE(TgCopyMatches(host, 1));
    }
    // Type 5's shelf gains are signed bytes: +4 dB and +2 dB.
    host.SetIFxRoutingParameter(0, 1, 0, 5, nullptr);
    EXPECT_EQ(host.GetIFxParameter(0, 1, 6, 0, nullptr), 4);
    host.SetIFxParameter(0, 1, 6, 0, -20, nullptr);
    EXPECT_EQ(host.GetIFxParameter(0, 1, 6, 0, nullptr), -12);
    EXPECT_EQ(int8_t(EditBlock(host, 0).param[1][6]), -12);
}

TEST(ZoltryEffectParams, SingleTypesCopyBalanceLToROnInsertBlocksOnly) {
    TestHost host;
    host.SetIFxRoutingParameter(0, 0, 0, 34, nullptr);
    host.SetIFxRoutingParameter(0, 2, 0, 70, nullptr);
    EXPECT_EQ(host.GetIFxRoutingParameter(0, 3, 1), 70);
    host.SetIFxRoutingParameter(0, 0, 0, 27, nullptr);
    host.SetIFxRoutingParameter(0, 2, 0, 70, nullptr);
    EXPECT_EQ(host.GetIFxRoutingParameter(0, 3, 1), 40); // two-part types keep R

    host.SetMFxRoutingParameter(0, 0, 34, nullptr);
    EXPECT_EQ(host.GetMFxRoutingParameter(3), 100);
    host.SetMFxRoutingParameter(2, 0, 70, nullptr);
    EXPECT_EQ(host.GetMFxRoutingParameter(2), 70);
    EXPECT_EQ(host.GetMFxRoutingParameter(3), 100);
    host.SetMFxRoutingParameter(0, 0, 5, nullptr);
    host.SetMFxRoutingParameter(2, 0, 70, nullptr);
    EXPECT_EQ(host.GetMFxRoutingParameter(3), 70);
    EXPECT_EQ(std::memcmp(&host.GetCombiEdit().mfx, &host.GetTgData().mfx, sizeof host.GetTgData().mfx), 0);
    host.SetMFxRoutingParameter(13, 0, 150, nullptr);
    EXPECT_EQ(host.GetMFxRoutingParameter(13), 99);
    EXPECT_EQ(host.GetTgData().mfx.level[0], 99);
}

TEST(ZoltryEffectParams, PanRowsClampThePositionAndKeepTheOnFlag) {
    TestHost host;
    ASSERT_EQ(EditBlock(host, 0).pan[0], 0x81);
    host.SetIFxRoutingParameter(0, 6, 0, 0, nullptr);
    EXPECT_EQ(host.GetIFxRoutingParameter(0, 6, 0), 1);
    EXPECT_EQ(host.GetIFxRoutingParameter(0, 6, 1), 1);
    host.SetIFxRoutingParameter(0, 6, 0, 150, nullptr);
    EXPECT_EQ(EditBlock(host, 0).pan[0], 0x80 | 101);
    EXPECT_EQ(host.GetFxSection(1)->GetParameter(2, 6), 101);
    host.SetIFxRoutingParameter(0, 6, 1, 0, nullptr);
    EXPECT_EQ(EditBlock(host, 0).pan[0], 101);
    EXPECT_EQ(host.GetFxSection(1)->GetParameter(2, 6), 0); // pair off
}

TEST(ZoltryEffectParams, SwitchRowsStoreBothBitsAndTheSelectorPushesTheBlock) {
    TestHost host;
    host.SetIFxRoutingParameter(0, 9, 0, 0, nullptr);
    EXPECT_EQ(EditBlock(host, 0).switches & 0x03, 0);
    host.SetIFxRoutingParameter(0, 9, 0, 1, nullptr);
    EXPECT_EQ(EditBlock(host, 0).switches & 0x03, 0x03);
    EXPECT_EQ(host.GetIFxRoutingParameter(0, 9), 1);
    EXPECT_EQ(host.GetFxSection(1)->GetParameter(0, 5), 1);

    // A single program's section runs the matrix routing whatever the selector; a drum
    // kit's follows it.
    host.SetIFxRoutingParameter(0, 8, 0, 1, nullptr);
    EXPECT_EQ(host.GetIFxRoutingParameter(0, 8), 1);
    EXPECT_EQ(host.GetTgData().prog[0].ifx.switches & 0x10, 0x10);
    EXPECT_EQ(host.GetFxSection(1)->GetRequestedRouting(), 2);
    host.GetTgData().prog[0].oscMode = 2;
    host.SetIFxRoutingParameter(0, 8, 0, 1, nullptr);
    EXPECT_EQ(host.GetFxSection(1)->GetRequestedRouting(), 1);
}

TEST(ZoltryEffectParams, BalanceNoticesFollowThePageAndTheSelectedEffect) {
    TestHost host;
    Notices notices;
    host.AddListener(&notices);
    host.SetPage(1, true); // the start-up page is 4, which announces every balance
    host.SetIFxRoutingParameter(0, 4, 0, 20, nullptr); // effect 2, effect 1 selected
    host.SetIFxRoutingParameter(0, 2, 0, 20, nullptr);
    EXPECT_EQ(notices.insertRows, (std::vector<std::pair<int, int>>{{0, 2}}));
    host.SetPage(4, true);
    ASSERT_EQ(host.GetPage(), 4);
    notices.insertRows.clear();
    host.SetIFxRoutingParameter(0, 4, 0, 30, nullptr);
    EXPECT_EQ(notices.insertRows, (std::vector<std::pair<int, int>>{{0, 4}}));
    host.RemoveListener(&notices);
}

TEST(ZoltryEffectParams, SixteenBitParametersStopAt500AndOtherSlotsOnlyAnnounce) {
    TestHost host;
    Notices notices;
    host.AddListener(&notices);
    host.SetIFxRoutingParameter(0, 0, 0, 10, nullptr);
    host.SetIFxParameter(0, 0, 4, 0, 700, nullptr);
    EXPECT_EQ(host.GetIFxParameter(0, 0, 4, 0, nullptr), 500);
    EXPECT_EQ(EditBlock(host, 0).param[0][4], 500 & 0xFF);
    EXPECT_EQ(EditBlock(host, 0).param[0][5], 500 >> 8);
    // A part outside 0..8 reaches no block and no section, the master's included.
    host.SetIFxRoutingParameter(-1, 0, 0, 3, nullptr);
    EXPECT_EQ(host.GetFxSection(0)->GetParameter(2, 0), 0);
    EXPECT_EQ(host.GetIFxRoutingParameter(-1, 0), 0);
    host.SetIFxParameter(0, 2, 0, 0, 5, nullptr);
    EXPECT_EQ(host.GetIFxParameter(0, 2, 0, 0, nullptr), 0);
    EXPECT_EQ(notices.insertParams, (std::vector<std::array<int, 3>>{{0, 0, 4}, {0, 2, 0}}));

    // Program mode has no master block: master calls store nothing and read 0.
    host.SetMode(2, true);
    ASSERT_EQ(host.GetMode(), 2);
    host.SetMFxRoutingParameter(0, 0, 5, nullptr);
    host.SetMFxParameter(0, 0, 0, 5, nullptr);
    EXPECT_EQ(host.GetMFxRoutingParameter(0), 0);
    EXPECT_EQ(host.GetMFxParameter(0, 0, 0, nullptr), 0);
    EXPECT_EQ(host.GetCombiEdit().mfx.slots.type[0], 0);
    EXPECT_EQ(notices.masterParams, 1);
    EXPECT_TRUE(notices.masterRows.empty());
    host.RemoveListener(&notices);
}

TEST(ZoltryEffectParams, EditsFromOneThreadWhileAnotherRenders) {
    TestHost host;
    for (int p = 0; p < 8; ++p)
        host.GetTgData().timbre[p].channel &= uint8_t(~0x10);
    std::atomic<bool> done{false};
    std::atomic<bool> finite{true};
    std::thread render([&] {
        std::vector<float> l(32), r(32);
        float* out[2] = {l.data(), r.data()};
        while (!done.load()) {
            host.VstProcessReplacing(nullptr, out, 32);
            for (size_t i = 0; i < 32; ++i)
                if (!std::isfinite(l[i]) || !std::isfinite(r[i]))
                    finite = false;
        }
    });
    for (int round = 0; round < 300; ++round) {
        const int part = round % 8;
        host.SetIFxRoutingParameter(part, round % 2, 0, round % 7, nullptr);
        host.SetIFxRoutingParameter(part, 2 + round % 4, 0, round % 101, nullptr);
        host.SetIFxRoutingParameter(part, 6 + round % 2, round % 2, round % 150, nullptr);
        host.SetIFxParameter(part, round % 2, round % 8, 0, round, nullptr);
        if (round % 25 == 0)
            host.SetIFxRoutingParameter(part, 8, 0, round % 2, nullptr);
        host.SetMFxRoutingParameter(round % 2, 0, 1 + round % 6, nullptr);
        host.SetMFxParameter(round % 2, round % 8, 0, round, nullptr);
    }
    done = true;
    render.join();
    EXPECT_TRUE(finite.load());
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(host.GetFxSection(1 + p)->GetParameter(2, 0), EditBlock(host, p).type[0]);
}

TEST(ZoltryEffectParams, WaveformRowsAreSwitchesInBitZeroKeepingTheOtherBits) {
    int kinds[10] = {};
    for (int type = 0; type < velmar::q9app::kQ9fxTypes; ++type)
        for (int k = 0; k < 8; ++k)
            ++kinds[velmar::q9app::Q9fxParamDesc(type, k).kind % 10];
    EXPECT_EQ(kinds[8], 10);
    EXPECT_EQ(kinds[9], 13);
    TestHost host;
    host.SetIFxRoutingParameter(0, 0, 0, 12, nullptr); // chorus: parameter 2 is its waveform
    ASSERT_EQ(EditBlock(host, 0).param[0][2], 3);      // the type's default, written whole
    host.SetIFxParameter(0, 0, 2, 0, 0, nullptr);
    EXPECT_EQ(EditBlock(host, 0).param[0][2], 2);
    EXPECT_EQ(host.GetIFxParameter(0, 0, 2, 0, nullptr), 0);
    EXPECT_EQ(host.GetFxSection(1)->GetParameter(0, 22), 2); // the whole byte
    host.SetIFxParameter(0, 0, 2, 0, 5, nullptr);
    EXPECT_EQ(EditBlock(host, 0).param[0][2], 3);
    EXPECT_EQ(host.GetIFxParameter(0, 0, 2, 0, nullptr), 1);
    EXPECT_EQ(host.GetFxSection(1)->GetParameter(0, 22), 3);
}
