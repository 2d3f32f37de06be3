// The editor's facade over the plug-in object: index clipping of its own, and the queries
// and loads it passes to the host object.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ZoltryHostFixture.h"
#include "app/CQ9InitRecords.h"
#include "app/Q9Preset.h"
#include "plugin/ZoltryHost.h"
#include "tests/ZoltryHostRun.h"

using namespace zoltry_test;
using velmar::q9app::CQ9InitRecords;
using velmar::q9plugin::ZoltryHost;

// Runs on a facade with no host, so the clipping has to work from the bank table alone. Both
// arguments are changed in place through their pointers.
TEST(ZoltryFacade, ClipProgramIndexClampsBankThenProgramToThatBank) {
    struct Case {
        int bank, program, bankOut, programOut;
    };
    // The bank is clamped first, and the program is then held to the count of the resulting bank.
    // For 50:70 the bank becomes 41, and 70 is cut to 49 because bank 41 holds 50 programs. 39:99
    // passes unchanged since bank 39 holds 100, while 27:25 becomes 27:19 because bank 27 holds
    // 20.
    const Case cases[] = {
        {-3, 70, 0, 70},  {50, 70, 41, 49}, {27, -1, 27, 0},
        {27, 25, 27, 19}, {39, 99, 39, 99}, {22, 50, 22, 49},
    };
    const ZoltryHost facade(nullptr);
    for (const Case& c : cases) {
        int bank = c.bank, program = c.program;
        facade.ClipProgramIndex(&bank, &program);
        EXPECT_EQ(bank, c.bankOut) << c.bank << ":" << c.program;
        EXPECT_EQ(program, c.programOut) << c.bank << ":" << c.program;
    }
}

TEST(ZoltryFacade, WithoutAHostEveryQueryAnswersNothing) {
    const ZoltryHost facade(nullptr);
    // Starts non-empty so that the check below proves a failed query clears the caller's string
    // instead of leaving old text in it.
    std::string name = "stale";
    EXPECT_FALSE(facade.GetProgramNameIndexed(0, 0, name));
    EXPECT_TRUE(name.empty());
    EXPECT_TRUE(facade.GetProgNameInBank(0, 0).empty());
    // The program count comes back even without a host, and agrees with the clipping of 27:25 to
    // 19.
    EXPECT_EQ(facade.GetNumProgsInBank(27), 20);
    EXPECT_EQ(facade.GetProgBank(0), 0);
    EXPECT_EQ(facade.GetDrumSoundInst(0, 1), 0);
    // A missing host counts as locked; the fixture test below sees the opposite answer once a host
    // is attached.
    EXPECT_TRUE(facade.IsDspLocked());
}

class ZoltryFacadeHost : public ZoltryHostTest {
protected:
    // The base fixture is constructed before this member, so its plug-in object exists when the
    // address is taken. Edits made through host() are therefore visible to reads through the
    // facade.
    ZoltryHost facade{&vst};
};

TEST_F(ZoltryFacadeHost, LoadsAndReadsThroughTheHost) {
    host().SetMode(2, true);
    *host().GetBankProgram(22, 7) = CQ9InitRecords::sm_mInitTgProgParam;
    // Copies the 11 characters without a terminator, leaving the record's twelfth as the initial
    // program set it. Names read back 12 wide, hence the trailing space in the expected text.
    std::memcpy(host().GetBankProgram(22, 7)->name, "Facade Prog", 11);
    host().GetBankProgram(22, 7)->category[0] = 0x21;
    facade.LoadProgram(0, 22, 7, false);
    EXPECT_EQ(facade.GetProgBank(0), 22);
    EXPECT_EQ(facade.GetProgNum(0), 7);
    EXPECT_EQ(facade.GetProgNameInBank(22, 7), "Facade Prog ");
    EXPECT_EQ(facade.GetProgInst(22, 7), 0x21);
    std::string name;
    EXPECT_TRUE(facade.GetProgramNameIndexed(0, 7, name));
    EXPECT_EQ(name, "Facade Prog ");
    EXPECT_EQ(facade.GetNumProgsInBank(39), 100);
    // Compared with the host's own answer, not a literal, so this checks the forwarding and holds
    // whatever the parameter's value is.
    EXPECT_EQ(facade.GetProgramParameter(0, 0, 0, nullptr), host().GetProgramParameter(0, 0, 0, nullptr));
    EXPECT_EQ(facade.GetIFxRoutingParameter(0, 0, 0, nullptr),
              host().GetIFxRoutingParameter(0, 0, 0, nullptr));

    // The drum sound at the part's current drum-sample index.
    velmar::q9app::DRUMKIT_KEY& key = host().GetProgModeEdit().prog.drumKit.keys[36];
    // The drum sound number is split over two bytes: 1 * 256 + 44 = 300, the number read back
    // below. A value above 255 makes the test depend on the high byte too.
    key.bank = 21, key.numberHi = 1, key.numberLo = 44;
    // The bank and number queries that follow take only the part, so this index has to be set
    // first for them to find key 36.
    facade.SetCurDrumSampleIndex(0, 36);
    EXPECT_EQ(facade.GetCurDrumSampleIndex(0), 36);
    EXPECT_EQ(facade.GetDrumSoundBank(0), 21);
    EXPECT_EQ(facade.GetDrumSoundNum(0), 300);
    EXPECT_EQ(facade.GetDrumSoundInst(21, 300), host().GetDrumSoundInst(21, 300));
    EXPECT_FALSE(facade.IsDspLocked());
}

// The stand-in host lists the factory programs through the facade, as --program takes
// them: the factory slots in bank order, each name (each sound) once, so the full and best
// banks' copies and a later slot's repeats are left out, and no user or library bank (they
// hold initial programs).
TEST(ZoltryFacadeHostProgram, ProgramsFrameworkListsEachFactoryProgramOnceAsBankColonIndex) {
    const zoltry_test::fs::path home = zoltry_test::HomeWithFactoryData();
    const zoltry_test::HostRun run = zoltry_test::RunHost("programs-framework ZoltryPlugin", home);
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    std::string line;
    std::vector<int> perBank(velmar::q9app::CQ9Host::kBanks, 0);
    std::set<std::string> names;
    std::string first;
    // Starting at index -1 lets 0:0 pass the strictly rising order check in the loop.
    int lastBank = 0, lastIndex = -1;
    while (std::getline(lines, line)) {
        int bank = -1, index = -1;
        char colon = 0;
        std::istringstream fields(line);
        ASSERT_TRUE(fields >> bank >> colon >> index) << line;
        ASSERT_EQ(colon, ':') << line;
        ASSERT_TRUE(bank >= 0 && bank < velmar::q9app::CQ9Host::kBanks) << line;
        // The bank must be asserted before this line, because it indexes the count table here.
        ASSERT_TRUE(index >= 0 && index < velmar::q9app::CQ9Host::m_aiProgNum[bank]) << line;
        // Gaps in the index are allowed, since repeated sounds are left out, but a position may
        // neither recur nor go backwards.
        EXPECT_TRUE(bank > lastBank || (bank == lastBank && index > lastIndex)) << line;
        lastBank = bank, lastIndex = index;
        ++perBank[size_t(bank)];
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        // insert reports false for a name already in the set, so a repeat fails on the line that
        // brings it.
        EXPECT_TRUE(names.insert(line.substr(tab + 1)).second) << line;
        if (bank == 0 && index == 0)
            first = line.substr(tab + 1);
    }
    for (int bank = 0; bank < velmar::q9app::CQ9Host::kBanks; ++bank) {
        const int type = velmar::q9app::Q9Preset::GetBankType(bank);
        if (type == 4 || type == 5) {
            EXPECT_EQ(perBank[size_t(bank)], 0) << "bank " << bank;
        }
    }
    // Slot 0 holds a sound of its own in every place; the best bank repeats the others.
    EXPECT_EQ(perBank[0], velmar::q9app::CQ9Host::m_aiProgNum[0]);
    EXPECT_EQ(perBank[39], 0);
    EXPECT_GT(names.size(), 300u);
    EXPECT_EQ(first, "Grand Piano");
}

// --combinations lists the factory combinations as --combination takes them, each name
// once, the first the piano and strings layer the demo plays.
TEST(ZoltryFacadeHostProgram, ProgramsFrameworkListsTheFactoryCombinationsOnce) {
    const zoltry_test::fs::path home = zoltry_test::HomeWithFactoryData();
    const zoltry_test::HostRun run =
        zoltry_test::RunHost("programs-framework ZoltryPlugin --combinations", home);
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    std::string line;
    std::set<std::string> names;
    while (std::getline(lines, line)) {
        int bank = -1, number = -1;
        char colon = 0;
        std::istringstream fields(line);
        ASSERT_TRUE(fields >> bank >> colon >> number) << line;
        const int type = velmar::q9app::Q9Preset::GetBankType(bank);
        EXPECT_TRUE(type >= 1 && type <= 3) << line;
        EXPECT_LT(number, velmar::q9app::Q9Preset::GetCombinationCount(bank)) << line;
        // A line without a tab makes find return npos, and npos + 1 wraps to 0, so the whole line
        // is then taken as the name.
        EXPECT_TRUE(names.insert(line.substr(line.find('\t') + 1)).second) << line;
    }
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // newline in the pattern also pins the end of the name.
    EXPECT_EQ(run.output.rfind("0:0\tPiano&Strngs\n", 0), 0u) << run.output.substr(0, 200);
    EXPECT_GT(names.size(), 100u);
    const zoltry_test::HostRun other =
        zoltry_test::RunHost("programs-framework SR4Core --combinations", home);
    // Asking a framework other than ZoltryPlugin for combinations exits with 2, distinct from the
    // 1 that missing data and unknown names give below.
    EXPECT_EQ(other.status, 2) << other.output;
}

TEST(ZoltryFacadeHostProgram, ProgramsFrameworkOfTheOtherFrameworksAndWithoutData) {
    const zoltry_test::fs::path home = zoltry_test::TempHome();
    const zoltry_test::HostRun none = zoltry_test::RunHost("programs-framework vq40core", home);
    // Having no programs to list is an ordinary answer with status 0, not an error.
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.output, "vq40core keeps no programs\n");
    const zoltry_test::HostRun locked =
        zoltry_test::RunHost("programs-framework ZoltryPlugin --frameworks '" +
                                 zoltry_test::FrameworksWithoutData().string() + "'",
                             home);
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.output.find("has no factory data"), std::string::npos) << locked.output;
    // One newline in the whole output means the failure is reported as a single line, with no
    // partial listing around it.
    EXPECT_EQ(std::count(locked.output.begin(), locked.output.end(), '\n'), 1) << locked.output;
    const zoltry_test::HostRun unknown = zoltry_test::RunHost("programs-framework Nothing", home);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.output.find("unknown framework 'Nothing'"), std::string::npos) << unknown.output;
}
