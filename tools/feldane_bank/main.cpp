// Writes the tiny Feldane PCM bank into a folder: feldane_bank_fixtures <folder>.
#include <cstdio>

#include "FeldaneBankFixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: feldane_bank_fixtures <folder>\n");
        return 2;
    }
    if (!Clarent::feldane::fixtures::TinyBank().write(argv[1])) {
        std::fprintf(stderr, "feldane_bank_fixtures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
