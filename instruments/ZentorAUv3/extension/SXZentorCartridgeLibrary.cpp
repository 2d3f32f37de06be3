/*
 * Maps a program to its cartridge and game title, and those to picture names, a title and a year.
 * A caller first turns a bank kind and zero-based preset program into an index, then passes it to
 * the other lookups. These check the index again and keep no state, so they can be called in any
 * order.
 */
#include "SXZentorCartridgeLibrary.h"

#include <array>

namespace {

// A year of -1 marks the user entry and reaches callers unchanged.
struct Title {
    const char* name;
    int year;
};

// The game titles of the seven factory sound sets, and the user entry.
constexpr std::array<Title, 8> kTitles = {{
    {"STAR RAIDER", 1983},
    {"CAVE RUNNER", 1984},
    {"NEON KNIGHT", 1985},
    {"PIXEL QUEST", 1986},
    {"ROBO BLAST", 1987},
    {"SKY PATROL", 1988},
    {"DUNGEON BELL", 1989},
    {"USER", -1},
}};

// The title of each factory program.
constexpr std::array<unsigned long, 18> kProgramTitles = {0, 0, 1, 1, 2, 2, 3, 3, 3,
                                                          3, 4, 4, 5, 5, 6, 6, 6, 6};

// 0 to 17 pass unchanged; 18 and above give 18, the user cartridge.
unsigned long checkedCartridge(unsigned long cartridge) {
    return cartridge < SXZentorCartridgeLibrary::kFactoryCartridges
               ? cartridge
               : SXZentorCartridgeLibrary::kUserCartridge;
}

// Keeps the index inside kTitles, whose last entry, 7, must stay the user's.
unsigned long checkedTitle(unsigned long title) {
    return title < SXZentorCartridgeLibrary::kFactoryTitles ? title : SXZentorCartridgeLibrary::kUserTitle;
}

} // namespace

unsigned long SXZentorCartridgeLibrary::getCartridgeIdFromPresetProgram(Bank bank, unsigned long program) {
    return bank == kPreset ? checkedCartridge(program) : kUserCartridge;
}

std::string SXZentorCartridgeLibrary::get3dImageName(unsigned long cartridge) {
    cartridge = checkedCartridge(cartridge);
    // Picture numbers start at 1, so cartridge 0 gives "Zentor_3D_Cartridge_1".
    return cartridge == kUserCartridge ? "Zentor_3D_Cartridge_User"
                                       : "Zentor_3D_Cartridge_" + std::to_string(cartridge + 1);
}

std::string SXZentorCartridgeLibrary::getTopImageName(unsigned long cartridge) {
    cartridge = checkedCartridge(cartridge);
    return cartridge == kUserCartridge ? "Zentor_Cartridge_User"
                                       : "Zentor_Cartridge_" + std::to_string(cartridge + 1);
}

unsigned long SXZentorCartridgeLibrary::getCameTitleIdFromPresetProgram(Bank bank, unsigned long program) {
    // The size test must precede the unchecked array read. Preset program 9 gives title 3, "PIXEL
    // QUEST".
    if (bank != kPreset || program >= kProgramTitles.size())
        return kUserTitle;
    return kProgramTitles[program];
}

std::string SXZentorCartridgeLibrary::getGameTitleName(unsigned long title) {
    return kTitles[checkedTitle(title)].name;
}

int SXZentorCartridgeLibrary::getGameReleaseYear(unsigned long title) {
    return kTitles[checkedTitle(title)].year;
}

std::string SXZentorCartridgeLibrary::getInfoImageName(unsigned long title) {
    title = checkedTitle(title);
    return title == kUserTitle ? "Zentor_GameInfo_User" : "Zentor_GameInfo_" + std::to_string(title + 1);
}
