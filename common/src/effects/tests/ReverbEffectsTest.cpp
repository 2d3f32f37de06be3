/*
 * Tests three 16-bit stereo reverbs, room, gate and hall, from their coefficient tables up to the
 * decay of their tails. Before audio runs, an effect is reset and given parameters 2 and 3; room
 * and gate are also registered with a memory manager ahead of the reset. Signals are then
 * processed in place, block by block. The shared test signal is at most one second of loud sound
 * followed by silence, so later frames show only the tail.
 */
#include "effects/CadrixFxMemoryManager.h"
#include "effects/CadrixFxReverb.h"
#include "effects/CadrixFxReverbSmoothHall.h"
#include "effects/CadrixFxReverbSmoothHallAdapter.h"
#include "effects/EffectAdapter.h"
#include "effects/GateReverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace velmar::sorvik::plugin::cadrix::effects;

namespace {

struct ReverbStereo {
    explicit ReverbStereo(size_t frames) : left(frames), right(frames) {}
    std::vector<int16_t> left, right;
};

// Overwrites s in place. The last block is cut to what remains, so 20000 frames run as 39 blocks
// of 512 and one of 32.
void processAll(CadrixFx& fx, ReverbStereo& s, size_t block = 512) {
    for (size_t done = 0; done < s.left.size(); done += block) {
        int16_t* io[2] = {s.left.data() + done, s.right.data() + done};
        fx.Process(io, static_cast<uint32_t>(std::min(block, s.left.size() - done)));
    }
}

// A second of loud noise and a full-scale square wave, then silence.
ReverbStereo testSignal(size_t frames) {
    ReverbStereo s(frames);
    uint32_t seed = 12345;
    // At most 44100 frames carry sound; the rest keep the zeros the constructor gave them. The
    // square wave flips every 100 frames, which makes about 220 Hz.
    for (size_t i = 0; i < std::min<size_t>(frames, 44100); ++i) {
        seed = seed * 1664525u + 1013904223u;
        s.left[i] = static_cast<int16_t>(static_cast<int32_t>(seed >> 16) - 32768);
        s.right[i] = (i / 100) % 2 ? 32767 : -32767;
    }
    // The noise can reach -32768, so it is raised to -32767. A -32768 found later must then come
    // from the effect, which the neverMinus32768 check relies on.
    for (auto& x : s.left)
        x = std::max<int16_t>(x, -32767);
    return s;
}

int peakOf(const ReverbStereo& s, size_t from, size_t to) {
    int peak = 0;
    // The range excludes its end index. Samples are widened to int before abs, so -32768 gives
    // 32768 without overflow.
    for (size_t i = from; i < to; ++i)
        peak = std::max({peak, std::abs(s.left[i]), std::abs(s.right[i])});
    return peak;
}

bool neverMinus32768(const ReverbStereo& s) {
    return std::none_of(s.left.begin(), s.left.end(), [](int16_t x) { return x == -32768; }) &&
           std::none_of(s.right.begin(), s.right.end(), [](int16_t x) { return x == -32768; });
}

} // namespace

TEST(RoomReverb, TargetsFollowDecayAndLevel) {
    EXPECT_EQ(CadrixFxReverb::ComputeTargets(0, 0).decay, 20480);
    EXPECT_EQ(CadrixFxReverb::ComputeTargets(127, 0).decay, 30719);
    EXPECT_EQ(CadrixFxReverb::ComputeTargets(0, 127).level, 32767);
    // Damping rounds toward zero for both signs; rounding down would leave -10000 unchanged and
    // keep a negative tail from dying.
    EXPECT_EQ(RoomReverbNetwork::damp(10000), 9999);
    EXPECT_EQ(RoomReverbNetwork::damp(-10000), -9999);
}

TEST(RoomReverb, ZeroLevelLeavesTheInputUnchanged) {
    CadrixFxMemoryManager memory;
    CadrixFxReverb fx;
    memory.addMemoryUser(&fx);
    fx.Reset();
    fx.SetParameter(2, 127);
    fx.SetParameter(3, 0);
    ReverbStereo s = testSignal(20000);
    const ReverbStereo dry = s;
    processAll(fx, s);
    EXPECT_EQ(s.left, dry.left);
    EXPECT_EQ(s.right, dry.right);
}

TEST(GateReverb, ControlTablesHoldTheirRows) {
    struct Case {
        const char* table;
        const std::array<int32_t, 128>* values;
        int32_t v, expected;
    };
    // Hold rows are steps toward 2147483647: 48695774 per frame takes about 44 frames, or 1 ms,
    // and 48695 about 44100 frames, or 1 s. A larger value therefore means a shorter hold.
    const Case cases[] = {
        {"hold", &GateReverb::kHoldStep, 0, 48695774},   {"hold", &GateReverb::kHoldStep, 30, 858161},
        {"hold", &GateReverb::kHoldStep, 64, 191189},    {"hold", &GateReverb::kHoldStep, 127, 48695},
        {"threshold", &GateReverb::kThreshold, 0, 0},    {"threshold", &GateReverb::kThreshold, 1, 32},
        {"threshold", &GateReverb::kThreshold, 85, 3276}, {"threshold", &GateReverb::kThreshold, 127, 32767},
        {"attack", &GateReverb::kAttack, 0, 1232914},    {"attack", &GateReverb::kAttack, 1, 2823395},
        {"attack", &GateReverb::kAttack, 2, 6733750},    {"attack", &GateReverb::kAttack, 127, 16771376},
        {"release", &GateReverb::kRelease, 0, 9953194},  {"release", &GateReverb::kRelease, 40, 16762526},
        {"release", &GateReverb::kRelease, 127, 16775755},
    };
    for (const auto& c : cases)
        EXPECT_EQ((*c.values)[c.v], c.expected) << c.table << " at " << c.v;
    // Starts at 1 because each row is compared with the one before it; equal neighbours fail too.
    for (int v = 1; v < 128; ++v) {
        EXPECT_LT(GateReverb::kHoldStep[v], GateReverb::kHoldStep[v - 1]) << v;
        EXPECT_GT(GateReverb::kThreshold[v], GateReverb::kThreshold[v - 1]) << v;
        EXPECT_GT(GateReverb::kAttack[v], GateReverb::kAttack[v - 1]) << v;
        EXPECT_GT(GateReverb::kRelease[v], GateReverb::kRelease[v - 1]) << v;
    }
    // About 5.6 % per step along the threshold.
    EXPECT_NEAR(GateReverb::kThreshold[100] / double(GateReverb::kThreshold[99]), 1.056, 0.002);
}

TEST(GateReverb, DefaultsGiveTheirCoefficients) {
    GateReverb gate;
    const auto& c = gate.getLiveCoefficients();
    EXPECT_EQ(c.inputGain, 3250);
    EXPECT_EQ(c.decay, 28119);
    EXPECT_EQ(c.threshold, 3276);
    EXPECT_EQ(c.attack, 15544301);
    EXPECT_EQ(c.release, 16762526);
    EXPECT_EQ(c.holdStep, 858161);
    EXPECT_EQ(gate.setParameter(7, 5), 0);
}

class GateReverbTest : public ::testing::Test {
protected:
    GateReverbTest() {
        memory.addMemoryUser(&fx);
        fx.Reset();
        fx.SetParameter(2, 30);
        fx.SetParameter(3, 127);
        fx.UpdateTimeConstants(true);
    }
    GateReverb& gate() { return fx.kernel(); }
    // Declared before fx because members are destroyed in reverse order: the manager fx is
    // registered with then outlives it.
    CadrixFxMemoryManager memory;
    EffectAdapter2<GateReverb> fx;
};

TEST_F(GateReverbTest, AHitHoldsTheGateThenReleasesIt) {
    ReverbStereo hit(64);
    std::fill(hit.left.begin(), hit.left.end(), 20000);
    processAll(fx, hit, 64);
    EXPECT_EQ(gate().getGateGain(), 32767);
    // Once the peak follower falls below the threshold (3276) the gate holds
    // for 2147483647 / 858161 = 2502 frames, then releases by 0.99912 per frame.
    size_t belowThreshold = 0, releaseStart = 0;
    // Runs one frame per block so that the peak follower and gate state can be read after every
    // frame. The loop ends at the first releasing frame; the 20000 limit turns a gate that never
    // releases into a failed assertion instead of an endless loop.
    for (size_t frame = 64; frame < 20000 && releaseStart == 0; ++frame) {
        ReverbStereo silent(1);
        processAll(fx, silent, 1);
        if (belowThreshold == 0 && gate().getPeak() < 3276)
            belowThreshold = frame;
        if (gate().getGateState() == GateReverb::GateState::kReleasing)
            releaseStart = frame;
    }
    ASSERT_NE(belowThreshold, 0u);
    ASSERT_NE(releaseStart, 0u);
    EXPECT_NEAR(static_cast<double>(releaseStart - belowThreshold), 2502.0, 2.0);
    EXPECT_EQ(gate().getGateGain(), 32767);
    ReverbStereo silent(1000);
    processAll(fx, silent);
    // Truncation at every step makes the fall a little faster than the exact power.
    const double exact = 32767 * std::pow(16762526 / 16777216.0, 1000);
    // The exact power is about 13650. Truncation can only lower the gain, so that is the upper
    // bound, with 5 % allowed below it.
    EXPECT_LE(gate().getGateGain(), exact);
    EXPECT_GE(gate().getGateGain(), 0.95 * exact);
}

TEST_F(GateReverbTest, ContinuousLoudInputKeepsTheGateFullyOpen) {
    ReverbStereo s(20000);
    std::fill(s.left.begin(), s.left.end(), 12000);
    processAll(fx, s);
    EXPECT_EQ(gate().getGateGain(), 32767);
}

TEST(HallReverb, ConstantsAtTheSampleRate) {
    CadrixFxReverbSmoothHall hall;
    using Lanes = CadrixFxReverbSmoothHall::Lanes;
    EXPECT_EQ(hall.GetDiffuserDelays(), (Lanes{1281, 2391, 1699, 1042}));
    EXPECT_EQ(hall.GetNetworkDelays(), (Lanes{6525, 6084, 5467, 5070}));
    EXPECT_EQ(hall.GetLeftTaps(), (Lanes{2552, 2419, 1758, 1096}));
    EXPECT_EQ(hall.GetRightTaps(), (Lanes{3301, 1537, 1317, 655}));
    EXPECT_EQ(hall.GetDamping(), (Lanes{11949, 11141, 10011, 9284}));
    EXPECT_EQ(hall.GetPreDelay(), 442);
}

TEST(HallReverb, FeedbackRowsAndParameterMapping) {
    using Lanes = CadrixFxReverbSmoothHall::Lanes;
    const auto& table = CadrixFxReverbSmoothHall::kFeedbackTable;
    EXPECT_EQ(table[0], (Lanes{1, 2, 6, 11}));
    EXPECT_EQ(table[16], (Lanes{15345, 16152, 17354, 18174}));
    EXPECT_EQ(table[64], (Lanes{26804, 27171, 27692, 28032}));
    EXPECT_EQ(table[127], (Lanes{29583, 29788, 30078, 30265}));
    // Each of the 128 values must survive scaling to a float and back; a rounding slip would pick
    // the neighbouring row. Inputs outside the range are pinned to rows 0 and 127.
    for (int v = 0; v < 128; ++v)
        EXPECT_EQ(CadrixFxReverbSmoothHall::RowOf(v * CadrixFxReverbSmoothHallAdapter::kValueScale), v);
    EXPECT_EQ(CadrixFxReverbSmoothHall::RowOf(-0.5f), 0);
    EXPECT_EQ(CadrixFxReverbSmoothHall::RowOf(3.0f), 127);
}

TEST(HallReverb, IdleSlotSkipsAndWakesOnSound) {
    CadrixFxReverbSmoothHallAdapter fx;
    ASSERT_TRUE(fx.AcquireMemory()); // as a slot does when it applies the hall
    fx.Resume();
    fx.Reset();
    fx.SetParameter(2, 20); // 1.66 s
    fx.SetParameter(3, 127);
    // One silent block is enough for a fresh hall to count as idle, so the loud signal that
    // follows has to wake it.
    ReverbStereo silent(512);
    processAll(fx, silent);
    EXPECT_TRUE(fx.GetAdapter().IsIdle());
    EXPECT_FALSE(fx.IsActive());
    ReverbStereo s = testSignal(44100 * 8);
    processAll(fx, s);
    // The window starts 0.1 s after the sound ends, so the peak can only be reverberation.
    EXPECT_GT(peakOf(s, 44100 + 4410, 44100 * 2), 100); // a tail after the sound
    // After the tail has died out and the hold has passed, the hall is skipped again.
    EXPECT_TRUE(fx.GetAdapter().IsIdle());
}

// At the shortest time only the diffusers ring; the network adds almost nothing.
TEST(HallReverb, ShortestTimeHasTheShortestTail) {
    int tails[2] = {};
    const int32_t times[2] = {0, 127};
    for (int t = 0; t < 2; ++t) {
        CadrixFxReverbSmoothHallAdapter fx;
        ASSERT_TRUE(fx.AcquireMemory());
        fx.Resume();
        fx.Reset();
        fx.SetParameter(2, times[t]);
        fx.SetParameter(3, 127);
        ReverbStereo s = testSignal(44100 * 3);
        processAll(fx, s);
        // Measures the third second, which begins one second after the sound stops.
        tails[t] = peakOf(s, 44100 * 2, 44100 * 3);
    }
    EXPECT_LE(tails[0], 16);
    EXPECT_GT(tails[1], 1000);
}

// Every reverb and delay setting driven hard stays in range and falls silent.
TEST(ReverbEffects, LoudSignalsStayInRangeAndTailsDie) {
    struct Case {
        const char* name;
        int32_t edit1, edit2;
    };
    const Case settings[] = {{"max", 127, 127}, {"mid", 64, 64}, {"low", 0, 127}};
    for (const auto& c : settings) {
        // New instances per setting keep tails from carrying over into the next one.
        CadrixFxMemoryManager memory;
        CadrixFxReverb room;
        EffectAdapter2<GateReverb> gate;
        CadrixFxReverbSmoothHallAdapter hall;
        memory.addMemoryUser(&room);
        memory.addMemoryUser(&gate);
        CadrixFx* effects[] = {&room, &gate, &hall};
        const char* names[] = {"room", "gate", "hall"};
        for (int e = 0; e < 3; ++e) {
            CadrixFx& fx = *effects[e];
            fx.Resume();
            fx.Reset();
            fx.SetParameter(2, c.edit1);
            fx.SetParameter(3, c.edit2);
            // One second of sound leaves 13 s for the tail. Only the last 0.1 s is checked for
            // silence, and a residue of 2 steps is allowed.
            ReverbStereo s = testSignal(44100 * 14);
            processAll(fx, s);
            EXPECT_TRUE(neverMinus32768(s)) << names[e] << " " << c.name;
            EXPECT_LE(peakOf(s, s.left.size() - 4410, s.left.size()), 2) << names[e] << " " << c.name;
        }
    }
}
