// Writes the Eltrum extension's resources into a Resources folder: the drum data folder
// "EltrumPCM", the setup manifest "Eltrum/readme.json" with the files it names, and the
// macro chunk holding Init and the factory kits.
//
// Usage: EltrumResources <Resources folder>

#include "DrumKitResources.h"

int main(int argc, char** argv) {
    return velmar::sorvik::tools::drumkit::drumResourcesMain(
        argc, argv, velmar::sorvik::plugin::cadrix::kEltrumSettings, drum_rom_gen::eltrumSounds());
}
