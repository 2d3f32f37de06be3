// zoltry_data_gen <data folder> <directory source>: writes the workstation's sample data
// file, its factory preset images and best bank, the list of their digests, and the C++
// source of its directories.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ZoltryFactoryData.h"
#include "ZoltryPresets.h"
#include "app/PathResolver.h"
#include "foundation/MD5.h"

namespace {

// The digest of each factory file the generator wrote, so a reader can tell a whole copy from a
// damaged one; the list is written last, after every file it names.
bool writeDigestList(const std::filesystem::path& folder) {
    return fnd::writeDigestList(
        folder.string(),
        {"q9ex.dat", "preset_prog.bin", "preset_combi.bin", "preset_drumkit.bin", "preset_best.cards"},
        fnd::kDigestListName);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zoltry_data_gen <data folder> <directory source>\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    const zoltry_data::FactoryData data = zoltry_data::build();
    if (data.words.empty()) {
        std::fprintf(stderr, "zoltry_data_gen: the sample sources could not be made\n");
        return 1;
    }
    if (!zoltry_data::writeDataFile(data, argv[1]) ||
        !zoltry_data::writePresetFiles(zoltry_data::buildPresets(data), argv[1]) ||
        !writeDigestList(argv[1]) || !zoltry_data::writeDirectorySource(data, argv[2])) {
        std::fprintf(stderr, "zoltry_data_gen: cannot write %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
