// fornel_multisound_gen --tables <file.cpp>: writes the multisound descriptor and zone tables.
// fornel_multisound_gen --samples <folder>: writes the scrambled multisound files into the folder.

#include <cstdio>
#include <cstring>
#include <fstream>

#include "FornelMultiSoundGenerator.h"

int main(int argc, char** argv) {
    using namespace velmar::sorvik::tools::fornel;
    if (argc == 3 && std::strcmp(argv[1], "--tables") == 0) {
        std::ofstream out(argv[2], std::ios::trunc);
        out << tablesSource(planMultiSounds());
        if (!out) {
            std::fprintf(stderr, "fornel_multisound_gen: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--samples") == 0)
        return writeMultiSoundFiles(argv[2]) ? 0 : 1;
    std::fprintf(stderr, "usage: fornel_multisound_gen --tables <file.cpp> | --samples <folder>\n");
    return 2;
}
