// multisound_gen <folder> <bank name>: writes the synthesized multisound bank as
// <folder>/<bank name>_mspara.bin.mod, _smplpara.bin.mod and _smpldata.bin.mod.

#include <filesystem>
#include <iostream>

#include "MultiSoundGenerator.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[2]).empty()) {
        std::cerr << "usage: multisound_gen <folder> <bank name>\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (ec) {
        std::cerr << "multisound_gen: cannot create " << argv[1] << ": " << ec.message() << "\n";
        return 1;
    }
    velmar::sorvik::plugin::multisound::MultiSoundWriter writer;
    if (!velmar::sorvik::tools::MultiSoundGenerator::generate(writer) || !writer.writeTo(argv[1], argv[2]))
        return 1;
    return 0;
}
