#pragma once

// The Zentor cartridges: each factory program (program n of a preset bank) is cartridge n
// with its pictures, and belongs to one of seven game titles with a release year and an
// information picture; every user program is the user cartridge and the user title. A
// lookup outside the tables gives the user entry.

#include <string>

class SXZentorCartridgeLibrary {
public:
    // The bank kind of a program: 0 a factory (preset) bank, 1 the user bank.
    enum Bank : unsigned { kPreset = 0, kUser = 1 };

    static constexpr unsigned long kFactoryCartridges = 18;
    static constexpr unsigned long kUserCartridge = 18;
    static constexpr unsigned long kFactoryTitles = 7;
    static constexpr unsigned long kUserTitle = 7;

    // The factory programs follow Init in bank 0 of the program database: preset program n
    // is program n + 1 there.
    static constexpr unsigned long kFirstPresetProgram = 1;

    // The bank kind of a program of the program database: the factory programs are the
    // cartridges; Init and the user programs (bank 2) are not.
    static Bank bankKindOf(unsigned long programBank, unsigned long program) {
        return programBank == 0 && program >= kFirstPresetProgram ? kPreset : kUser;
    }
    // The preset program of a factory program of the program database.
    static unsigned long presetProgramOf(unsigned long program) {
        return program >= kFirstPresetProgram ? program - kFirstPresetProgram : program;
    }

    static unsigned long getCartridgeIdFromPresetProgram(Bank bank, unsigned long program);
    static std::string get3dImageName(unsigned long cartridge);
    static std::string getTopImageName(unsigned long cartridge);
    static unsigned long getCameTitleIdFromPresetProgram(Bank bank, unsigned long program);
    static std::string getGameTitleName(unsigned long title);
    static int getGameReleaseYear(unsigned long title);
    static std::string getInfoImageName(unsigned long title);
};
