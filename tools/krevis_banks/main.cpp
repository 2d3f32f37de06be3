// Writes the keyboard's bank fixtures into a folder: tiny/, streaming/ and one folder per
// damaged bank under damaged/.
#include <cstdio>
#include <string>

#include "KrevisBankFixtures.h"

int main(int argc, char** argv) {
    using namespace velmar::pellux::PCM;
    if (argc != 2) {
        std::fprintf(stderr, "usage: krevis_bank_fixtures <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = fixtures::tinyResidentBank().write(folder + "/tiny", "tiny") &&
              fixtures::streamingBank().write(folder + "/streaming", "streaming");
    int number = 0;
    for (const auto& bank : fixtures::damagedBanks())
        ok = fixtures::writeDamagedBank(folder + "/damaged/" + std::to_string(number++), "damaged", bank) && ok;
    if (!ok) {
        std::fprintf(stderr, "krevis_bank_fixtures: could not write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
