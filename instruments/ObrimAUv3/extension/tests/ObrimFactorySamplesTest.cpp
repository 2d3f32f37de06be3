// The shipped Obrim factory samples as the sample browser sorts them: every category key
// finds samples, and each sample's path holds exactly one key, so it is listed once.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(ObrimFactorySamples, EveryCategoryHasSamplesAndEachSampleOneCategory) {
    const std::vector<std::string> keys = {"Kick", "Snare", "Clap", "CHat",  "OHat", "Tom",
                                           "Cym",  "Perc",  "Hit",  "Vocal", "SE",   "Loop"};
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(PAD_EXTENSIONS_DIR) / "ObrimAUv3/Resources/factory samples/Obrim";
    std::map<std::string, int> counts;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = fs::relative(entry.path(), folder).string();
        int matches = 0;
        for (const std::string& key : keys) {
            if (path.find(key) != std::string::npos) {
                ++matches;
                ++counts[key];
            }
        }
        EXPECT_EQ(matches, 1) << path;
    }
    for (const std::string& key : keys)
        EXPECT_GE(counts[key], 1) << key;
}

} // namespace
