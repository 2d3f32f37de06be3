// Writes the wave-sequence instrument's factory PCM bank into a folder:
// brenik_guitar_pcm_gen <folder>.
#include <cstdio>

#include "GuitarPcmBank.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brenik_guitar_pcm_gen <folder>\n");
        return 2;
    }
    if (!brenik_guitar_pcm::WriteGuitarPcmBank(argv[1])) {
        std::fprintf(stderr, "brenik_guitar_pcm_gen: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
