// Modes and pages: what a mode change loads and resets, the global mode that leaves the
// performance sounding, and the editor selections each mode remembers.

#include <cstring>

#include "tests/ZoltryHostFixture.h"

namespace {

using zoltry_test::Notice;
using zoltry_test::ZoltryHostTest;

using HostModes = ZoltryHostTest;

TEST_F(HostModes, GlobalModeLeavesTheCombinationSoundingAndItsPageIsRestored) {
    host().SetPage(7, false);
    // The mask clears one bit and leaves the channel number in the low four bits alone. The
    // assertion below relies on exactly one note being held after the block.
    host().GetTgData().timbre[0].channel &= uint8_t(~0x10);
    Midi(0x90, 60, 100);
    Block();
    const int held = host().GetToneGenerator().HeldNotes();
    ASSERT_EQ(held, 1);
    // Earlier notices are dropped so that the counts below cover the mode changes alone.
    log.notices.clear();

    host().SetMode(3, false);
    EXPECT_EQ(host().GetDspMode(), 0);
    EXPECT_EQ(host().GetOldMode(), 0);
    EXPECT_EQ(host().GetPage(), 7); // the previous mode's page answers in global mode
    EXPECT_EQ(host().GetToneGenerator().HeldNotes(), held);
    EXPECT_EQ(log.Count("noteOff"), 0);
    EXPECT_EQ(host().IsModeChanging(), 0);
    // Here the old mode is already 3. Forcing it again must not make the global mode the sounding
    // performance, so the DSP mode has to stay 0.
    host().SetMode(3, true); // forced again: the combination stays the performance
    EXPECT_EQ(host().GetDspMode(), 0);

    // Although the DSP mode was 0 all along, leaving global mode loads the combination again: the
    // held note is released and a note-off goes out for notes 0 to 127 in rising order. The mode
    // notice comes last, so listeners hear of the change after the reset.
    host().SetMode(0, false);
    EXPECT_EQ(host().GetPage(), 7);
    EXPECT_EQ(host().GetToneGenerator().HeldNotes(), 0);
    ASSERT_EQ(log.Count("noteOff"), 128);
    int note = 0;
    for (const auto& n : log.notices) {
        if (n.name == "noteOff") {
            EXPECT_EQ(n, (Notice{"noteOff", note++, 0}));
        }
    }
    EXPECT_EQ(log.Count("bend"), 1);
    EXPECT_EQ(log.Count("wheel"), 1);
    EXPECT_EQ(log.notices.back(), (Notice{"mode", 0, 3}));
}

TEST_F(HostModes, EachModeLoadsItsPerformanceIntoTheToneGenerator) {
    host().GetMultiEdit().timbre[2].level = 33;
    host().GetProgModeEdit().timbre.level = 44;
    host().GetProgModeEdit().prog.oscMode = 1;
    host().SetGlobalParameter(6, 4, 0, nullptr);

    host().SetMode(1, false);
    EXPECT_EQ(host().GetTgData().timbre[2].level, 33);
    EXPECT_EQ(host().GetTgData().name[0], 0);
    EXPECT_EQ(host().GetCurTrackNum(), 0);

    host().SetMode(2, false);
    const auto& tg = host().GetTgData();
    EXPECT_EQ(tg.timbre[0].level, 44);
    EXPECT_EQ(tg.prog[0].oscMode, 1);
    // The global channel set to 4 earlier must reach all nine parts of the tone generator, even
    // though program mode has a single program to edit.
    for (int p = 0; p < 9; ++p)
        EXPECT_EQ(tg.timbre[p].channel & 0x0F, 4) << p;
    EXPECT_EQ(tg.timbre[8].send[0], 0);
    EXPECT_EQ(tg.mfx.bus[0], 0);
    // 0x1FF has nine bits set, so parts 0 to 8 are all audible.
    EXPECT_EQ(host().GetAudiblePartsMask(), 0x1FF);

    host().SetMode(0, false);
    EXPECT_EQ(std::memcmp(tg.name, host().GetCombiEdit().name, 13), 0);
    EXPECT_EQ(tg.timbre[2].level, host().GetCombiEdit().timbre[2].level);
}

TEST_F(HostModes, SelectionsAreKeptPerModeAndClamped) {
    host().SetMode(1, false);
    log.notices.clear();
    host().SetCurIFxNum(3, 1);
    EXPECT_EQ(host().GetCurIFxNum(3), 1);
    EXPECT_EQ(host().GetCurIFxNum(2), 0);
    EXPECT_EQ(log.notices, (std::vector<Notice>{{"ifx", 1, 0}}));

    struct Case {
        int point, stored;
    };
    // Points are limited to 0 to 3: 7 is stored as 3 and -1 as 0. The last case leaves 2 in place
    // for the checks that follow.
    for (const Case c : {Case{7, 3}, {-1, 0}, {2, 2}}) {
        host().SetCurVdf2EgPointSelect(4, c.point);
        EXPECT_EQ(host().GetCurVdf2EgPointSelect(4), c.stored) << c.point;
    }
    host().SetCurVdf1EgPointSelect(4, 1);
    host().SetCurEasyEditVdfEgNum(4, 5);
    EXPECT_EQ(host().GetCurVdf1EgPointSelect(4), 1);
    EXPECT_EQ(host().GetCurVdf2EgPointSelect(4), 2);
    EXPECT_EQ(host().GetCurEasyEditVdfEgNum(4), 1);
    // Three selections share this byte: 1 + 16 + 128 = 145. Storing one of them must leave the
    // bits of the others as they are.
    EXPECT_EQ(host().GetCurMultiParam().easyEditB[4], 1 | 1 << 4 | 2 << 6);

    // The combination's selections are its own.
    host().SetMode(0, false);
    EXPECT_EQ(host().GetCurIFxNum(3), 0);
    EXPECT_EQ(host().GetCurVdf2EgPointSelect(4), 0);
    host().SetMode(1, false);
    EXPECT_EQ(host().GetCurIFxNum(3), 1);
}

TEST_F(HostModes, ACombinationNameKeepsThirteenCharactersWithoutTerminator) {
    host().SetCurCombiNameString("A Twenty Char Name!!");
    EXPECT_EQ(std::memcmp(host().GetCombiEdit().name, "A Twenty Char", 13), 0);
    // The record uses all 13 bytes for characters, so nothing ends the text there; the getter
    // returns 12 of them.
    EXPECT_EQ(host().GetCurCombiName(), "A Twenty Cha");
    host().SetCurCombiNameString("Pad");
    // All 13 bytes are compared, so characters left over from the longer name would fail the test.
    EXPECT_EQ(std::memcmp(host().GetCombiEdit().name, "Pad\0\0\0\0\0\0\0\0\0\0", 13), 0);
}

TEST_F(HostModes, TheSameModeWithoutForceDoesNoWork) {
    host().SetMode(0, false);
    EXPECT_EQ(log.Count("noteOff"), 0);
    // Force repeats the full reset for the mode already set, seen here by its 128 note-offs.
    host().SetMode(0, true);
    EXPECT_EQ(log.Count("noteOff"), 128);
    EXPECT_FALSE(host().IsModeValid(4));
    EXPECT_FALSE(host().IsModeValid(-1));
}

} // namespace
