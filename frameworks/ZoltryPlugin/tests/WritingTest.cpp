// Writing edit data into the user and library banks, clearing and initialising parts,
// and the start-up state.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ZoltryLoadFixture.h"
#include "app/PathResolver.h"

using namespace zoltry_test;

TEST(ZoltryWriting, ProgramsGoIntoUserAndLibrarySlotsOnly) {
    CraftedHost f;
    CQ9Host& host = f.Make(kCombinationMode);
    host.GetCombiEdit().prog[2] = NamedProgram("Edited");
    host.WriteProgram(2, 38, 10);
    EXPECT_EQ(Name(host.GetBankProgram(38, 10)->name), "Edited");
    EXPECT_EQ(host.GetCombiEdit().timbre[2].programBank, 38);
    EXPECT_EQ(host.GetCombiEdit().timbre[2].programNumber, 10);
    // A factory slot and a number past the bank store nothing; the reference still moves.
    const PROG before = *host.GetBankProgram(22, 49);
    host.WriteProgram(2, 5, 10);
    EXPECT_EQ(host.GetCombiEdit().timbre[2].programBank, 5);
    host.WriteProgram(2, 22, 50);
    EXPECT_EQ(std::memcmp(host.GetBankProgram(22, 49), &before, sizeof before), 0);
    EXPECT_EQ(host.GetBankProgram(22, 50), nullptr);
    // The base record follows the written program.
    host.GetCombiEdit().prog[2].osc[0].vdf.cutoff = 42;
    host.WriteProgram(2, 23, 0);
    EXPECT_EQ(host.GetProgOrgParamPtr(2)->vdfCutoff[0], 42);
}

TEST(ZoltryWriting, CombinationsAndKitsGoIntoTheirBanks) {
    CraftedHost f;
    CQ9Host& host = f.Make(kCombinationMode);
    SetName(host.GetCombiEdit().name, "My Combi");
    host.WriteCombination(41, 49);
    EXPECT_EQ(Name(host.GetBankCombination(41, 49)->name), "My Combi");
    host.WriteCombination(0, 0);
    EXPECT_EQ(host.GetBankCombination(0, 0), nullptr);
    SetName(host.GetCombiEdit().prog[1].drumKit.name, "My Kit");
    host.WriteDrumKit(1, 23, 19);
    EXPECT_EQ(Name(host.GetBankDrumKit(23, 19)->name), "My Kit");
    EXPECT_EQ(host.GetCombiEdit().prog[1].drumKitBank, 23);
    // Slot 24 holds no kits.
    host.WriteDrumKit(1, 24, 0);
    EXPECT_EQ(host.GetBankDrumKit(24, 0), nullptr);
    EXPECT_EQ(host.GetCombiEdit().prog[1].drumKitBank, 24);
}

TEST(ZoltryWriting, ClearingSilencesAPartAndTellsOnlyWhenAsked) {
    CraftedHost f;
    CQ9Host& host = f.Make(kMultiMode);
    host.LoadProgram(4, 0, 1, false);
    EXPECT_TRUE(host.IsClearable(4));
    host.ClearPart(4, false);
    EXPECT_TRUE(f.listener.clearedParts.empty());
    EXPECT_FALSE(host.IsClearable(4));
    EXPECT_TRUE(host.GetTgData().timbre[4].IsOff());
    EXPECT_EQ(Name(host.GetMultiEdit().prog[4].name), "------------");
    EXPECT_EQ(host.GetMultiEdit().timbre[4].ifxSwitch, 0);
    host.ClearPart(4, true);
    EXPECT_EQ(f.listener.clearedParts, std::vector<int>{4});
    host.GetMultiEdit().timbre[5].channel = 0x13;
    EXPECT_FALSE(host.IsClearable(5));
    host.GetMultiEdit().timbre[5].channel = 0x03;
    EXPECT_TRUE(host.IsClearable(5));
}

TEST(ZoltryWriting, InitialisingKeepsChannelAndBusesAndLoadsTheFirstKit) {
    CraftedHost f;
    f.images.Kit(0, 0, NamedKit("First Kit"));
    CQ9Host& host = f.Make(kMultiMode);
    TIMBRE& entry = host.GetMultiEdit().timbre[6];
    entry.channel = 0x15, entry.busAB = 3, entry.busCD = 4;
    host.GetMultiEdit().prog[6] = NamedProgram("Something");
    host.InitializePart(6);
    EXPECT_EQ(entry.channel & 15, 5);
    EXPECT_EQ(entry.busAB, 3);
    EXPECT_EQ(entry.busCD, 4);
    EXPECT_FALSE(host.GetTgData().timbre[6].IsOff());
    EXPECT_EQ(Name(host.GetTgData().prog[6].drumKit.name), "First Kit");
    host.InitializeAll();
    EXPECT_EQ(Name(host.GetMultiEdit().prog[0].name), "Init Piano  ");
    host.SetMode(kCombinationMode, true);
    host.InitializeAll();
    EXPECT_EQ(std::string(host.GetCombiEdit().name), "Init Combi");
    host.ClearProg(2);
    EXPECT_TRUE(host.GetTgData().timbre[2].IsOff());
}

TEST(ZoltryWriting, StartUpPlaysTheFirstBestProgramWhenTheBestBankIsThere) {
    for (const bool withBest : {false, true}) {
        CraftedHost f;
        f.images.CardProgram(0, 0, NamedProgram("Factory 0"));
        f.images.Kit(0, 0, NamedKit("Factory Kit"));
        InstallPresetImages();
        if (withBest) {
            std::vector<PROG> best(100, NamedProgram("Best 0"));
            const std::string path = velmar::q9app::PathResolver::ResolveSharedPath("preset_best.cards");
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(best.data(), sizeof(PROG), best.size(), file);
            std::fclose(file);
        }
        f.host = std::make_unique<CQ9Host>(&f.owner);
        CQ9Host& host = *f.host;
        f.images.Install(*host.GetPreset());
        EXPECT_EQ(host.IsBestLoaded(), withBest);
        *host.GetBankProgram(22, 0) = NamedProgram("Left Over");
        host.SetPreLoadData();
        EXPECT_EQ(host.GetMode(), kProgramMode);
        EXPECT_EQ(host.GetCurrentBank(0), withBest ? 39 : 0);
        EXPECT_EQ(Name(host.GetTgData().prog[0].name), withBest ? "Best 0" : "Factory 0");
        EXPECT_FALSE(host.GetTgData().timbre[0].IsOff());
        EXPECT_EQ(host.GetTgData().timbre[0].busAB, 1);
        EXPECT_EQ(host.GetTgData().timbre[0].send[0], 0);
        // The multi's first part alone sounds; the user banks start over.
        EXPECT_FALSE(host.GetMultiEdit().timbre[0].IsOff());
        EXPECT_TRUE(host.GetMultiEdit().timbre[1].IsOff());
        EXPECT_EQ(Name(host.GetMultiEdit().prog[0].name), "Factory 0");
        EXPECT_EQ(Name(host.GetMultiEdit().prog[0].drumKit.name), "Factory Kit");
        EXPECT_EQ(Name(host.GetBankProgram(22, 0)->name), "Init Prog   ");
    }
}

TEST(ZoltryWriting, StartUpMultiPartZeroOffsetsMoveFromItsOwnProgram) {
    GeneratedHost g;
    CQ9Host& host = *g.host;
    host.SetPreLoadData();
    host.SetMode(kMultiMode, true);
    const PROG before = host.GetMultiEdit().prog[0];
    ASSERT_EQ(Name(before.name), "Grand Piano");
    ASSERT_LT(before.osc[0].vdf.cutoff, 99);
    // Offsets of 0 on level, cutoff, resonance, EG intensity and the EG times change nothing.
    for (const int id : {18, 19, 20, 21, 22, 23, 24})
        host.SetMultiPartParameter(0, id, 0, 0, nullptr);
    EXPECT_EQ(std::memcmp(&host.GetMultiEdit().prog[0], &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&host.GetTgData().prog[0].osc, &before.osc, sizeof before.osc), 0);
    // A cutoff offset of +10 starts from the program's cutoff.
    host.SetMultiPartParameter(0, 19, 0, 10, nullptr);
    EXPECT_EQ(host.GetMultiEdit().prog[0].osc[0].vdf.cutoff, before.osc[0].vdf.cutoff + 10);
}
