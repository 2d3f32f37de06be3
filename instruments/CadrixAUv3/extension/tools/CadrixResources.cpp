// Writes the Cadrix extension's resources into a Resources folder: the drum data folder
// "CadrixPCM", the setup manifest "Cadrix/readme.json" with the files it names, and the
// macro chunk holding Init and the factory kits.
//
// Usage: CadrixResources <Resources folder>

#include "DrumKitResources.h"

int main(int argc, char** argv) {
    return velmar::sorvik::tools::drumkit::drumResourcesMain(
        argc, argv, velmar::sorvik::plugin::cadrix::kCadrixSettings, drum_rom_gen::cadrixSounds());
}
