/*
 * Tests how key-ons are given to the eight voices of a drum kit and how those voices are returned.
 * Active voices fill the first positions without gaps, and most tests compare the lanes those
 * positions play, in order, after rendering a few frames. A voice that ends stays active until its
 * release has faded, so tests that wait for a free voice render thousands of frames after the
 * strike.
 */
#include "DrumKitTestSupport.h"

#include <gtest/gtest.h>

using namespace drumtest;
using Lane = velmar::sorvik::plugin::cadrix::Q53710DrumParameterInfo;

namespace {

// Each drum gets its own tone and an empty right channel, and is long enough not to run out while
// a test counts voices.
std::vector<Drum> LongDrums(int count, int frames) {
    std::vector<Drum> drums;
    for (int i = 0; i < count; ++i)
        drums.push_back({"Long " + std::to_string(i), 0, 44100, Tone(frames, 30.0 + i), {}});
    return drums;
}

// The lane each active position plays.
std::vector<int> ActiveLanes(LaneManager& lanes) {
    std::vector<int> out;
    // A voice is one entry in a block shared with others, so its lane is found through both the
    // block and the entry.
    for (int i = 0; i < lanes.activeCount(); ++i)
        out.push_back(lanes.voice(i)->block().partId[lanes.voice(i)->entry()]);
    return out;
}

void Frames(SorvikDrumKit& kit, int n) {
    std::vector<float> l, r;
    Render(kit, l, r, n);
}

// Strikes lanes 0 to n - 1 and renders one 64-frame step.
void StrikeLanes(SorvikDrumKit& kit, int n) {
    for (int lane = 0; lane < n; ++lane)
        kit.keyOn(36 + lane, 100);
    Frames(kit, 64);
}

} // namespace

TEST(LaneManager, NotesMapToLanesFromNote36) {
    struct Case {
        int lanes, note, lane; // -1: nothing starts
    };
    // The accepted notes run from 36 to 35 plus the lane count: eight lanes end at 43 and four at
    // 39. The bundle holds eight drums in both cases, so the kit's lane count sets the limit and
    // not the ROM.
    const Case cases[] = {{8, 36, 0}, {8, 43, 7},  {8, 44, -1}, {8, 35, -1},
                          {4, 39, 3}, {4, 40, -1}, {4, 36, 0}};
    for (const Case& c : cases) {
        DrumBundle bundle(EightDrums());
        SorvikDrumKit kit(44100.0f, bundle.rom(), c.lanes, 264600);
        kit.keyOn(c.note, 100);
        if (c.lane < 0) {
            EXPECT_EQ(kit.laneManager().activeCount(), 0) << c.lanes << " " << c.note;
        } else {
            EXPECT_EQ(ActiveLanes(kit.laneManager()), std::vector<int>{c.lane}) << c.lanes << " " << c.note;
        }
    }
}

TEST(LaneManager, RepeatsReuseTheVoiceAndExclusiveGroupsCutEachOther) {
    DrumBundle bundle(LongDrums(8, 20000));
    SorvikDrumKit kit(44100.0f, bundle.rom(), 8, 264600);
    // 56 is seven pool slots for each of the eight voices.
    EXPECT_EQ(kit.domainData().pool().allocatedCount(), 56);
    LaneManager& lanes = kit.laneManager();

    kit.keyOn(37, 100);
    Frames(kit, 10);
    kit.keyOn(37, 100);
    Frames(kit, 10);
    EXPECT_EQ(ActiveLanes(lanes), std::vector<int>{1}) << "the same note restarts its voice";

    // Lanes 2 and 3 share group 5, so the strike on lane 3 takes the voice of lane 2 and the
    // active count stays at two.
    SetLane(kit, 2, Lane::kExAssign, 5);
    SetLane(kit, 3, Lane::kExAssign, 5);
    kit.keyOn(38, 100);
    Frames(kit, 10);
    kit.keyOn(39, 100);
    Frames(kit, 10);
    EXPECT_EQ(ActiveLanes(lanes), (std::vector<int>{1, 3})) << "lane 3 took lane 2's voice";

    SetLane(kit, 4, Lane::kExAssign, 0);
    SetLane(kit, 5, Lane::kExAssign, 0);
    SetLane(kit, 0, Lane::kExAssign, 0);
    kit.keyOn(40, 100);
    kit.keyOn(41, 100);
    kit.keyOn(36, 100);
    Frames(kit, 10);
    // The positions follow the order of the strikes, not the lane numbers, which is why lane 0
    // comes last.
    EXPECT_EQ(ActiveLanes(lanes), (std::vector<int>{1, 3, 4, 5, 0})) << "group 0 never cuts";
}

TEST(LaneManager, TheNinthStartTakesOverPositionZero) {
    std::vector<Drum> drums = LongDrums(9, 20000);
    DrumBundle bundle(drums);
    SorvikDrumKit kit(44100.0f, bundle.rom(), 9, 264600);
    LaneManager& lanes = kit.laneManager();
    StrikeLanes(kit, 8);
    ASSERT_EQ(lanes.activeCount(), 8);
    // Note 44 is lane 8. All eight voices are taken, so it replaces lane 0 in position 0 and the
    // other positions stay as they were.
    kit.keyOn(44, 100);
    Frames(kit, 1);
    EXPECT_EQ(ActiveLanes(lanes), (std::vector<int>{8, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(LaneManager, AFinishedVoiceIsExchangedWithTheLastActiveOne) {
    std::vector<Drum> drums = LongDrums(5, 20000);
    drums[2].left = Tone(100, 10.0);
    DrumBundle bundle(drums);
    SorvikDrumKit kit(44100.0f, bundle.rom(), 5, 264600);
    LaneManager& lanes = kit.laneManager();
    StrikeLanes(kit, 5);
    ASSERT_EQ(ActiveLanes(lanes), (std::vector<int>{0, 1, 2, 3, 4}));
    // Lane 2's voice ends after 100 frames and its releaser's fade.
    Frames(kit, 4000);
    // Lane 2 ended in position 2. Lane 4, the last active one, moves there, so the active
    // positions stay without a gap although the order changes.
    EXPECT_EQ(ActiveLanes(lanes), (std::vector<int>{0, 1, 4, 3}));
    // Position 4 now holds the freed voice, which must be back at rest: no gain, and the pan at
    // its centre of 64.
    const auto& moved = lanes.voice(4)->block();
    const int e = lanes.voice(4)->entry();
    EXPECT_EQ(moved.ampGain[e], 0);
    EXPECT_EQ(moved.panValue[e], 64);
    EXPECT_EQ(moved.releaseGain[e], 0);
    // The voices keep their pooled gains after the exchange: lane 4 still sounds.
    Frames(kit, 64);
    const auto& four = lanes.voice(2)->block();
    EXPECT_GT(four.ampGain[lanes.voice(2)->entry()], 0);
    EXPECT_GT(four.peakL[lanes.voice(2)->entry()] + four.peakR[lanes.voice(2)->entry()], 0);
}

TEST(LaneManager, LevelsComeFromTheLanesVoice) {
    DrumBundle bundle(LongDrums(8, 20000));
    SorvikDrumKit kit(44100.0f, bundle.rom(), 8, 264600);
    SetMaster(kit, 101);
    SetLane(kit, 1, Lane::kPan, 0);
    kit.keyOn(37, 127);
    Frames(kit, 512);
    LaneManager& lanes = kit.laneManager();
    EXPECT_GT(lanes.getAudioLevel(1, 0), 1000);
    EXPECT_EQ(lanes.getAudioLevel(1, 1), 0) << "panned fully left";
    // Side 2 and lane 8 are out of range and give 0, as a lane without a voice does.
    EXPECT_EQ(lanes.getAudioLevel(1, 2), 0);
    EXPECT_EQ(lanes.getAudioLevel(0, 0), 0) << "no voice on lane 0";
    EXPECT_EQ(lanes.getAudioLevel(8, 0), 0);
    // The level is also published in the kit's parameter tables, one slot per lane counted from
    // kFirstLevelSlot.
    EXPECT_EQ(kit.parameterTable(SorvikDrumKit::kFirstLevelSlot + 1)->getParameter(0),
              lanes.getAudioLevel(1, 0));
}

TEST(LaneManager, DisableAllSilencesAndFreesEveryVoice) {
    DrumBundle bundle(LongDrums(8, 40000));
    SorvikDrumKit kit(44100.0f, bundle.rom(), 8, 264600);
    SetMaster(kit, 101);
    for (int lane = 0; lane < 8; ++lane) {
        // With nothing sent to the effect, no tail of it can reach the output after the suspend.
        SetLane(kit, lane, Lane::kFXSend, 0);
        kit.keyOn(36 + lane, 100);
    }
    Frames(kit, 300);
    kit.suspend();
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(kit.laneManager().voice(k)->block().ampGain[kit.laneManager().voice(k)->entry()], 0);
    std::vector<float> l, r;
    Render(kit, l, r, 200);
    // The master glide and limiter hold nothing: only the effect slot's tail could remain.
    EXPECT_EQ(*std::max_element(l.begin() + 10, l.end()), 0.0f);
    Frames(kit, 4000);
    // Silence comes at once, but the voices are only counted as free after further rendering.
    EXPECT_EQ(kit.laneManager().activeCount(), 0);
}
