// Names, category words and counts of what the slots hold and the parts use, the
// control-change assignment of the track parameters with learning, and the program names
// of the plug-in object.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ZoltryHostFixture.h"
#include "app/CQ9InitRecords.h"

using namespace zoltry_test;
using velmar::q9app::CQ9InitRecords;
using velmar::q9app::PROG;

namespace {

// Keeps the notices in the order of arrival. Only the two name callbacks add to texts, so a test
// that mixes names and control assignments cannot pair the two vectors by index.
struct NameNotices : CQHSHostListener {
    std::vector<std::string> texts;
    std::vector<Notice> notices;
    void OnTrackProgramNameChanged(int part, const std::string& name) override {
        notices.push_back({"programName", part, 0});
        texts.push_back(name);
    }
    void OnDrumKitNameChanged(int part, const std::string& name) override {
        notices.push_back({"kitName", part, 0});
        texts.push_back(name);
    }
    void OnTrackControlAssignChanged(bool assigned, int id, int control) override {
        notices.push_back({assigned ? "assigned" : "freed", id, control});
    }
};

class ZoltryNames : public ZoltryHostTest {
protected:
    ZoltryNames() { host().AddListener(&names); }
    // The member names is destroyed before the base fixture, so the listener is removed here while
    // both it and the host can still be used.
    ~ZoltryNames() override { host().RemoveListener(&names); }
    NameNotices names;
};

} // namespace

// The field has room for 13 bytes and need not end in a zero, while the getters show 12 characters
// padded with spaces. "FourteenChars!" has 14 characters: 13 are stored, 12 are shown.
TEST_F(ZoltryNames, ProgramAndKitNamesAreStoredAsThirteenByteFields) {
    host().SetMode(1, true);
    struct Case {
        const char* given;
        std::string field; // 13 bytes
        std::string shown; // 12 characters
    };
    const Case cases[] = {
        {"FourteenChars!", std::string("FourteenChars"), "FourteenChar"},
        {"Short", std::string("Short\0\0\0\0\0\0\0\0", 13), "Short       "},
        {"", std::string(13, '\0'), std::string(12, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Each case compares the complete list of notices, so those of the case before must be
        // gone.
        names.notices.clear(), names.texts.clear();
        host().SetTrackProgramName(3, c.given);
        // The length is passed because a full field has no terminating zero and a short one has
        // zeros that belong to the comparison.
        EXPECT_EQ(std::string(host().GetMultiEdit().prog[3].name, 13), c.field);
        EXPECT_EQ(host().GetTrackProgramName(3), c.shown);
        host().SetDrumKitName(3, c.given, 0);
        EXPECT_EQ(std::string(host().GetMultiEdit().prog[3].drumKit.name, 13), c.field);
        EXPECT_EQ(host().GetDrumKitName(3), c.shown);
        EXPECT_EQ(names.notices, (std::vector<Notice>{{"programName", 3, 0}, {"kitName", 3, 0}}));
        // Listeners get the stored text up to its first zero, at most 13 characters and without
        // padding: "FourteenChars", "Short" and an empty string.
        EXPECT_EQ(names.texts, (std::vector<std::string>(2, c.field.substr(0, ::strnlen(c.field.c_str(), 13)))));
    }
    // The sounding copy keeps its name until the part is sent again.
    EXPECT_NE(std::string(host().GetTgData().prog[3].name, 5), "Short");
}

// Names are looked up from the bank and number in the edit data, so the test loads a sound, or
// writes a reference directly, and then asks for the name.
TEST_F(ZoltryNames, WaveAndDrumSampleNamesComeFromTheNameTables) {
    host().SetMode(2, true);
    host().LoadMultiSound(0, 0, 0, 1);
    EXPECT_EQ(host().GetWaveName(0, 0), "E.Piano 1   ");
    EXPECT_EQ(host().GetWaveName(0, 7), "Piano       "); // no such oscillator: (0, 0)
    EXPECT_EQ(host().GetMultiSampleNameInBank(39, 30), host().GetMultiSampleNameInBank(15, 23));
    EXPECT_EQ(host().GetMultiSoundInst(0, 0), 1);
    host().SetCurDrumSampleIndex(0, 40);
    host().LoadDrumSound(0, 0, 2);
    EXPECT_EQ(host().GetDrumSampleName(0), "Kick 2      ");
    EXPECT_EQ(host().GetDrumSoundBank(0), 0);
    EXPECT_EQ(host().GetDrumSoundNum(0), 2);
    EXPECT_EQ(host().GetDrumSoundInst(0, 0), 0);
    EXPECT_EQ(host().GetDrumSoundInst(0, 1), 1);
    // A reference the tables do not hold names nothing, whatever the edit data says.
    host().GetProgModeEdit().prog.osc2Bank = 40;
    host().GetProgModeEdit().prog.osc2Number = 250;
    EXPECT_EQ(host().GetWaveName(0, 1), "");
    // Unknown banks hold no multisamples, whereas the drum sample count treats bank -1 like bank
    // 0.
    EXPECT_EQ(host().GetNumMultiSamplesInBank(42), 0);
    EXPECT_EQ(host().GetNumMultiSamplesInBank(-1), 0);
    EXPECT_EQ(host().GetNumDrumSamplesInBank(-1), host().GetNumDrumSamplesInBank(0));
}

// The table is indexed by controller, and each entry holds a parameter id and a flag. Parameter 5
// starts on controllers 20 and 30 and moves to 10, which parameter 7 occupies. The expected
// notices follow that order: 7 loses controller 10, the two old entries of 5 are freed, then 5
// gets controller 10.
TEST_F(ZoltryNames, ControlChangeAssignmentMovesAndFrees) {
    auto& cc = host().GetGlobalParam().ccAssign;
    cc[10][0] = 7, cc[10][1] = 1;
    cc[20][0] = 5, cc[20][1] = 1;
    cc[30][0] = 5, cc[30][1] = 1;
    host().SetTrackParamCC(5, 10);
    EXPECT_EQ(names.notices, (std::vector<Notice>{{"assigned", 7, -1}, {"freed", 5, -1}, {"freed", 5, -1}, {"assigned", 5, 10}}));
    EXPECT_EQ(host().GetTrackParamCC(5), 10);
    EXPECT_EQ(host().GetTrackParamCC(7), -1);
    // A freed entry holds 0xFF as its parameter id and 0 as its flag.
    EXPECT_EQ(cc[20][0], 0xFF);
    EXPECT_EQ(cc[20][1], 0);
    // A controller outside 0..95 only frees.
    names.notices.clear();
    host().SetTrackParamCC(5, 100);
    EXPECT_EQ(names.notices, (std::vector<Notice>{{"freed", 5, -1}}));
    EXPECT_EQ(host().GetTrackParamCC(5), -1);
    // Id 28 cannot be assigned. The call below changes nothing, so the single notice left from the
    // step before is still the only one.
    EXPECT_EQ(host().GetTrackParamCC(28), -1);
    host().SetTrackParamCC(28, 3);
    EXPECT_EQ(names.notices.size(), 1u);
}

// What is learnt is the controller number, 21, and not its value, 64. The second argument of
// SetLearn switches learning on or off, and the third names the parameter.
TEST_F(ZoltryNames, LearningAssignsTheNextControllerOnAPartsChannel) {
    host().SetMode(1, true);
    const int channel = host().GetTgData().timbre[0].channel & 15;
    host().SetLearn(0, 1, 12, 1);
    Midi(0xB0 | channel, 21, 64);
    EXPECT_EQ(host().GetTrackParamCC(12), 21);
    // Learn not active: nothing moves.
    host().SetLearn(0, 0, 12, 1);
    Midi(0xB0 | channel, 22, 64);
    EXPECT_EQ(host().GetTrackParamCC(12), 21);
}

// Setters for slots that cannot be written are ignored without an error. Bank -1 reads the current
// sound instead of a slot, and for programs the second argument is then a part.
TEST_F(ZoltryNames, CategoryWordsGoIntoUserAndLibrarySlotsOnly) {
    host().SetMode(0, true);
    host().SetCombiInst(3, 0, 0x12345);
    EXPECT_EQ(host().GetCombiInst(3, 0), 0);
    EXPECT_EQ(host().GetCombiInst(-1, 0), 0);
    host().SetCombiInst(22, 0, 0x12345);
    // Category words have 16 bits, so 0x12345 is stored as 0x2345. The current combination shows
    // the new word too.
    EXPECT_EQ(host().GetCombiInst(22, 0), 0x2345);
    EXPECT_EQ(host().GetCombiInst(-1, 0), 0x2345);
    host().SetCombiCharacter(37, 60, 0x1234); // number clamped to 49
    EXPECT_EQ(host().GetCombiCharacter(37, 49), 0x1234);

    host().SetProgInst(40, 2, 0x0102);
    EXPECT_EQ(host().GetProgInst(40, 2), 0x0102);
    EXPECT_EQ(host().GetProgInst(-1, host().GetCurTrackNum()), 0x0102);
    host().SetProgCharacter(5, 2, 0x0304);
    EXPECT_EQ(host().GetProgCharacter(5, 2), 0);
    host().SetDrumKitInst(24, 0, 9); // slot 24 holds no kits
    EXPECT_EQ(host().GetDrumKitInst(24, 0), 0);
    host().SetDrumKitInst(23, 19, 0x0809);
    EXPECT_EQ(host().GetDrumKitInst(23, 19), 0x0809);
}

// The size counts the terminating zero: with 4 bytes, three letters and the zero are written and
// the fifth byte keeps its x. A size of 0 or a null buffer writes nothing.
TEST_F(ZoltryNames, VendorAndPluginNamesFitTheBuffer) {
    char text[8];
    std::memset(text, 'x', sizeof text);
    host().GetVendorName(text, 4);
    EXPECT_EQ(std::string(text, 5), std::string("VEL\0x", 5));
    std::memset(text, 'x', sizeof text);
    host().GetVendorName(text, 0);
    host().GetPluginName(nullptr, 8);
    EXPECT_EQ(text[0], 'x');
    host().GetPluginName(text, 8);
    EXPECT_STREQ(text, "Q9");
}

// Names are changed for display: "~" appears as ">" and the byte 0x7F as "<", and the result is
// padded to twelve characters.
TEST_F(ZoltryNames, ThePlugInObjectNamesTheProgramsOfTheCurrentBank) {
    host().SetMode(2, true);
    for (int n : {0, 5}) {
        PROG& p = *host().GetBankProgram(22, n);
        p = CQ9InitRecords::sm_mInitTgProgParam;
        // The name is copied without its terminating zero, and the next line clears the rest of
        // the 13-byte field: 9 + 4 or 3 + 10.
        std::memcpy(p.name, n == 0 ? "Arp~Lead\x7f" : "Pad", n == 0 ? 9 : 3);
        std::memset(p.name + (n == 0 ? 9 : 3), 0, n == 0 ? 4 : 10);
    }
    // Loading from slot 22 makes it the current bank, which is why index 5 below finds "Pad"
    // although that program was never loaded.
    host().LoadProgram(0, 22, 0, false);
    EXPECT_EQ(host().GetProgramName(), "Arp>Lead<   ");
    char text[32];
    ASSERT_TRUE(vst.getProgramNameIndexed(0, 5, text));
    EXPECT_STREQ(text, "Pad         ");
    vst.getProgramName(text);
    EXPECT_STREQ(text, "Arp>Lead<   ");
}
