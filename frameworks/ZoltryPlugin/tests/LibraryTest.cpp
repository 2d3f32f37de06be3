// The user's card libraries and the best bank on disk: initial contents without files,
// byte-for-byte round trips, files that cannot be read whole, and the best bank's
// remapping when it is saved.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ZoltryFileSupport.h"
#include "ZoltryLoadFixture.h"
#include "app/PathResolver.h"

using namespace zoltry_test;
namespace fs = std::filesystem;

namespace {

using velmar::q9app::PathResolver;

constexpr int kLibrarySlots[2][2] = {{37, 38}, {40, 41}};

// Marks every record of library `library` with names that tell them apart.
void MarkLibrary(CQ9Host& host, int library, char tag) {
    for (int half = 0; half < 2; ++half) {
        const int slot = kLibrarySlots[library][half];
        for (int n = 0; n < CQ9Host::kBankItems; ++n) {
            const std::string name = std::string(1, tag) + std::to_string(half * 50 + n);
            SetName(host.GetBankCombination(slot, n)->name, ("C" + name).c_str());
            *host.GetBankProgram(slot, n) = NamedProgram(("P" + name).c_str());
        }
        for (int k = 0; k < CQ9Host::kBankKits; ++k)
            *host.GetBankDrumKit(slot, k) = NamedKit((std::string(1, tag) + "K" + std::to_string(half * 20 + k)).c_str());
    }
}

bool HoldsInitialRecords(CQ9Host& host, int library) {
    bool ok = true;
    for (int half = 0; half < 2; ++half) {
        const int slot = kLibrarySlots[library][half];
        for (int n = 0; n < CQ9Host::kBankItems; ++n) {
            ok = ok && std::memcmp(host.GetBankCombination(slot, n), &CQ9InitRecords::sm_mInitCombiParam, sizeof(COMBI)) == 0;
            ok = ok && std::memcmp(host.GetBankProgram(slot, n), &CQ9InitRecords::sm_mInitTgProgParam, sizeof(PROG)) == 0;
        }
        for (int k = 0; k < CQ9Host::kBankKits; ++k)
            ok = ok && host.GetDrumKitNameInBank(slot, k) == "Init Drumkit";
    }
    return ok;
}

// A host whose two libraries carry the names of MarkLibrary ('a' and 'b').
CQ9Host& MarkedHost(CraftedHost& f) {
    CQ9Host& host = f.Make(kCombinationMode);
    MarkLibrary(host, 0, 'a');
    MarkLibrary(host, 1, 'b');
    return host;
}

// The two library files in the container of the host made last.
std::pair<std::string, std::string> LibraryPaths() {
    return {PathResolver::ResolveSharedPath("library.cards"), PathResolver::ResolveSharedPath("library2.cards")};
}

} // namespace

TEST(ZoltryLibrary, MissingFilesGiveInitialCombinationsProgramsAndKits) {
    CraftedHost f;
    CQ9Host& host = MarkedHost(f);
    const auto [path1, path2] = LibraryPaths();
    host.LoadLibrary(path1, path2);
    EXPECT_TRUE(HoldsInitialRecords(host, 0));
    EXPECT_TRUE(HoldsInitialRecords(host, 1));
}

TEST(ZoltryLibrary, SavedLibrariesLoadBackByteForByte) {
    CraftedHost f;
    CQ9Host& host = MarkedHost(f);
    const auto [path1, path2] = LibraryPaths();
    ASSERT_TRUE(host.SaveLibrary(path1, path2));
    const std::vector<uint8_t> image1 = ReadBytes(path1), image2 = ReadBytes(path2);
    ASSERT_EQ(image1.size(), CQ9Host::kLibraryImageSize);
    ASSERT_EQ(image2.size(), CQ9Host::kLibraryImageSize);
    // Combinations, then programs, then kits, one after the other.
    EXPECT_EQ(Name(reinterpret_cast<const char*>(image1.data())), "Ca0");
    EXPECT_EQ(Name(reinterpret_cast<const char*>(image1.data() + 99 * sizeof(COMBI))), "Ca99");
    EXPECT_EQ(Name(reinterpret_cast<const char*>(image2.data() + 100 * sizeof(COMBI))), "Pb0");
    EXPECT_EQ(Name(reinterpret_cast<const char*>(image2.data() + 100 * sizeof(COMBI) + 100 * sizeof(PROG) +
                                                 39 * sizeof(DRUMKIT))),
              "bK39");

    CraftedHost g;
    CQ9Host& other = g.Make(kProgramMode);
    other.LoadLibrary(path1, path2);
    EXPECT_EQ(Name(other.GetBankProgram(38, 49)->name), "Pa99");
    EXPECT_EQ(other.GetDrumKitNameInBank(40, 3), "bK3         ");
    const std::string again1 = path1 + ".again", again2 = path2 + ".again";
    ASSERT_TRUE(other.SaveLibrary(again1, again2));
    EXPECT_EQ(ReadBytes(again1), image1);
    EXPECT_EQ(ReadBytes(again2), image2);
}

TEST(ZoltryLibrary, ALibraryThatCannotBeReadWholeKeepsItsRecords) {
    CraftedHost f;
    CQ9Host& host = MarkedHost(f);
    const auto [path1, path2] = LibraryPaths();
    ASSERT_TRUE(host.SaveLibrary(path1, path2));
    std::vector<uint8_t> shortImage = ReadBytes(path2);
    shortImage.pop_back();
    WriteBytes(path2, shortImage);
    const std::string fifo = (fs::path(path1).parent_path() / "fifo.cards").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        const char* what;
        std::string first, second;
    };
    const Case cases[] = {
        {"short second file", path1, path2},
        {"FIFO as the second file", path1, fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CraftedHost g;
        CQ9Host& other = g.Make(kCombinationMode);
        MarkLibrary(other, 1, 'z');
        testing::internal::CaptureStderr();
        other.LoadLibrary(c.first, c.second);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // nothing reported
        EXPECT_EQ(Name(other.GetBankCombination(37, 0)->name), "Ca0");
        // Library 2 keeps what it held, and never takes library 1's records.
        EXPECT_EQ(Name(other.GetBankCombination(40, 0)->name), "Cz0");
        EXPECT_EQ(Name(other.GetBankProgram(41, 49)->name), "Pz99");
    }
    // A save that cannot land says so: the FIFO is neither written nor replaced, and a
    // file in a folder that does not exist is not made.
    EXPECT_FALSE(host.SaveLibrary(path1, fifo));
    EXPECT_TRUE(fs::is_fifo(fifo));
    const std::string nowhere = (fs::path(path1).parent_path() / "no-such-folder" / "best.cards").string();
    EXPECT_FALSE(host.SaveBest(nowhere));
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST(ZoltryLibrary, SavingTheBestBankGivesFactoryKitsAndBestBankMultisounds) {
    CraftedHost f;
    f.images.Kit(0, 0, NamedKit("Factory Kit"));
    CQ9Host& host = f.Make(kProgramMode);
    PROG remapped = NamedProgram("Remapped");
    remapped.osc1Bank = 3, remapped.osc1Number = 5;   // table entry 4
    remapped.osc2Bank = 15, remapped.osc2Number = 23; // table entry 23
    remapped.drumKitBank = 22, remapped.drumKitNumber = 7;
    PROG kept = NamedProgram("Kept");
    kept.osc1Bank = 1, kept.osc1Number = 7;  // banks 0 and 1 stay
    kept.osc2Bank = 4, kept.osc2Number = 9;  // not in the table: stays
    PROG drums = NamedProgram("Drums");
    drums.oscMode = 2;
    drums.osc1Bank = 3, drums.osc1Number = 5;
    drums.drumKit = NamedKit("Own Kit");
    drums.drumKitBank = 22, drums.drumKitNumber = 3;
    *host.GetBankProgram(39, 0) = remapped;
    *host.GetBankProgram(39, 1) = kept;
    *host.GetBankProgram(39, 2) = drums;

    const std::string path = PathResolver::ResolveSharedPath("preset_best.cards");
    ASSERT_TRUE(host.SaveBest(path));
    const PROG& r = *host.GetBankProgram(39, 0);
    EXPECT_EQ((std::vector<int>{r.osc1Bank, r.osc1Number, r.osc2Bank, r.osc2Number}), (std::vector<int>{39, 4, 39, 23}));
    EXPECT_EQ(r.drumKitBank, 0);
    EXPECT_EQ(r.drumKitNumber, 0);
    EXPECT_EQ(Name(r.drumKit.name), "Factory Kit");
    const PROG& k = *host.GetBankProgram(39, 1);
    EXPECT_EQ((std::vector<int>{k.osc1Bank, k.osc1Number, k.osc2Bank, k.osc2Number}), (std::vector<int>{1, 7, 4, 9}));
    EXPECT_EQ(std::memcmp(host.GetBankProgram(39, 2), &drums, sizeof drums), 0);

    // The file holds the bank as it now is, and loads back into another host.
    const std::vector<uint8_t> file = ReadBytes(path);
    ASSERT_EQ(file.size(), CQ9Host::kBestImageSize);
    EXPECT_EQ(std::memcmp(file.data(), host.GetBankProgram(39, 0), file.size()), 0);
    CraftedHost g;
    CQ9Host& other = g.Make(kProgramMode);
    ASSERT_TRUE(other.LoadBest(path));
    EXPECT_EQ(std::memcmp(other.GetBankProgram(39, 0), file.data(), file.size()), 0);
}
