// Writes the wave-sequence instrument's factory PCM bank and the list of its files' digests
// into a folder: brenik_guitar_pcm_gen <folder>.
#include <cstdio>

#include "GuitarPcmBank.h"
#include "foundation/MD5.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brenik_guitar_pcm_gen <folder>\n");
        return 2;
    }
    // The list of the files' digests comes last, so a reader can tell a whole bank from a
    // damaged one.
    if (!brenik_guitar_pcm::WriteGuitarPcmBank(argv[1]) ||
        !fnd::writeDigestList(argv[1], {"BankMetaData.img", "Samples00.img", "Samples01.img"},
                              fnd::kDigestListName)) {
        std::fprintf(stderr, "brenik_guitar_pcm_gen: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
