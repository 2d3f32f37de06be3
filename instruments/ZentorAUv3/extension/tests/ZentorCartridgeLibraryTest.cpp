// The cartridge lookups: factory programs map to their cartridge and title, user programs
// and anything outside the tables to the user entry; and the sound sets' folders are the
// ones the built extension ships.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "SXZentorCartridgeLibrary.h"
#include "ZentorSoundSets.h"

namespace {

using Library = SXZentorCartridgeLibrary;

struct ProgramCase {
    Library::Bank bank;
    unsigned long program;
    unsigned long cartridge;
    unsigned long title;
    const char* image3d;
    const char* top;
};

TEST(SXZentorCartridgeLibrary, MapsProgramsToCartridgesAndTitles) {
    const ProgramCase cases[] = {
        {Library::kPreset, 0, 0, 0, "Zentor_3D_Cartridge_1", "Zentor_Cartridge_1"},
        {Library::kPreset, 9, 9, 3, "Zentor_3D_Cartridge_10", "Zentor_Cartridge_10"},
        {Library::kPreset, 6, 6, 3, "Zentor_3D_Cartridge_7", "Zentor_Cartridge_7"},
        {Library::kPreset, 14, 14, 6, "Zentor_3D_Cartridge_15", "Zentor_Cartridge_15"},
        {Library::kPreset, 17, 17, 6, "Zentor_3D_Cartridge_18", "Zentor_Cartridge_18"},
        // A factory bank longer than the eighteen cartridges: the user entry.
        {Library::kPreset, 18, 18, 7, "Zentor_3D_Cartridge_User", "Zentor_Cartridge_User"},
        {Library::kPreset, 31, 18, 7, "Zentor_3D_Cartridge_User", "Zentor_Cartridge_User"},
        {Library::kPreset, ~0ul, 18, 7, "Zentor_3D_Cartridge_User", "Zentor_Cartridge_User"},
        {Library::kUser, 0, 18, 7, "Zentor_3D_Cartridge_User", "Zentor_Cartridge_User"},
        {Library::kUser, 5, 18, 7, "Zentor_3D_Cartridge_User", "Zentor_Cartridge_User"},
        {Library::Bank(7), 3, 18, 7, "Zentor_3D_Cartridge_User", "Zentor_Cartridge_User"},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank << " program " << c.program);
        const unsigned long cartridge = Library::getCartridgeIdFromPresetProgram(c.bank, c.program);
        EXPECT_EQ(cartridge, c.cartridge);
        EXPECT_EQ(Library::getCameTitleIdFromPresetProgram(c.bank, c.program), c.title);
        EXPECT_EQ(Library::get3dImageName(cartridge), c.image3d);
        EXPECT_EQ(Library::getTopImageName(cartridge), c.top);
    }
    EXPECT_EQ(Library::get3dImageName(1000), "Zentor_3D_Cartridge_User");
    // The factory programs after Init in bank 0 are the cartridges, program n + 1 preset n.
    EXPECT_EQ(Library::bankKindOf(0, 1), Library::kPreset);
    EXPECT_EQ(Library::bankKindOf(0, 18), Library::kPreset);
    EXPECT_EQ(Library::bankKindOf(0, 0), Library::kUser);
    EXPECT_EQ(Library::bankKindOf(1, 3), Library::kUser);
    EXPECT_EQ(Library::bankKindOf(2, 3), Library::kUser);
    EXPECT_EQ(Library::presetProgramOf(1), 0u);
    EXPECT_EQ(Library::presetProgramOf(18), 17u);
    EXPECT_EQ(Library::getTopImageName(19), "Zentor_Cartridge_User");
}

TEST(SXZentorCartridgeLibrary, TitlesHaveTextsYearsAndPicturesTheUserEntryIsUser) {
    for (unsigned long t = 0; t < 7; ++t) {
        const std::string name = Library::getGameTitleName(t);
        EXPECT_FALSE(name.empty());
        for (char c : name)
            EXPECT_FALSE(c >= 'a' && c <= 'z') << name;
        EXPECT_GE(Library::getGameReleaseYear(t), 1000);
        EXPECT_LE(Library::getGameReleaseYear(t), 9999);
        EXPECT_EQ(Library::getInfoImageName(t), "Zentor_GameInfo_" + std::to_string(t + 1));
    }
    for (unsigned long t : {7ul, 8ul, 1000ul}) {
        EXPECT_EQ(Library::getGameTitleName(t), "USER");
        EXPECT_EQ(Library::getGameReleaseYear(t), -1);
        EXPECT_EQ(Library::getInfoImageName(t), "Zentor_GameInfo_User");
    }
}

// The browser lists a sample under the set whose prefix begins its path: the shipped
// factory folder holds exactly one folder per set, named by the prefix.
TEST(ZentorSoundSets, SevenSetsWithInitialsAndTheirShippedFolders) {
    const auto& sets = zentorSoundSets();
    ASSERT_EQ(sets.size(), 7u);
    std::set<std::string> prefixes;
    int capitals = 0;
    for (const ZentorSoundSet& set : sets) {
        EXPECT_EQ(set.indexTitle.size(), 2u);
        EXPECT_EQ(set.indexTitle[0], set.title[0]);
        capitals += set.prefix == set.title ? 1 : 0;
        prefixes.insert(set.prefix);
    }
    EXPECT_EQ(capitals, 2);
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(PAD_EXTENSIONS_DIR) / "ZentorAUv3/Resources/factory samples/Zentor";
    std::set<std::string> shipped;
    for (const auto& entry : fs::directory_iterator(folder)) {
        shipped.insert(entry.path().filename().string());
        size_t files = 0;
        for (const auto& file : fs::directory_iterator(entry.path())) {
            EXPECT_EQ(file.path().filename().string().rfind(entry.path().filename().string(), 0), 0u);
            ++files;
        }
        EXPECT_EQ(files, 12u);
    }
    EXPECT_EQ(shipped, prefixes);
}

} // namespace
