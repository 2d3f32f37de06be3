// Writes the drum data folders "CadrixPCM" and "EltrumPCM" below a resource folder.
//
// Usage: drum_rom_gen <resource folder>

#include <cstdio>
#include <string>

#include "DrumKitSounds.h"
#include "DrumRomFiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: drum_rom_gen <resource folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    using namespace drum_rom_gen;
    const bool ok = writeFolder(root + "/CadrixPCM", encodeFolder(cadrixSounds())) &&
                    writeFolder(root + "/EltrumPCM", encodeFolder(eltrumSounds()));
    return ok ? 0 : 1;
}
