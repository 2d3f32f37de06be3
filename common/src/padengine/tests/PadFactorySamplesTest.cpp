// Installing the bundled factory samples into the shared factory folder: missing files are
// copied with their folders, a file of another size is replaced, an equal one is left alone,
// and missing arguments or bundle folders change nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "padengine/PadFactorySamples.h"

namespace {

namespace fs = std::filesystem;
using velmar::sorvik::plugin::corvo::installPadFactorySamples;

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PadFactorySamples, CopiesMissingAndChangedFilesAndKeepsEqualOnes) {
    TempDir folder;
    const fs::path resources = fs::path(folder / "Resources");
    const fs::path bundled = resources / "factory samples" / "Norrow";
    const fs::path shared = fs::path(folder / "factory");
    writeText(bundled / "Kick/Kick Round.wav", "kick");
    writeText(bundled / "Hat/Hat Open.wav", "open hat");
    writeText(shared / "Norrow/Hat/Hat Open.wav", "old");
    writeText(shared / "Norrow/Mine.wav", "user file");

    installPadFactorySamples("Norrow", resources.string(), shared.string());
    EXPECT_EQ(readText(shared / "Norrow/Kick/Kick Round.wav"), "kick");
    EXPECT_EQ(readText(shared / "Norrow/Hat/Hat Open.wav"), "open hat");
    EXPECT_EQ(readText(shared / "Norrow/Mine.wav"), "user file");

    // An installed file of the same size and newer than the bundle's stays as it is.
    writeText(shared / "Norrow/Kick/Kick Round.wav", "KICK");
    fs::last_write_time(shared / "Norrow/Kick/Kick Round.wav",
                        fs::last_write_time(bundled / "Kick/Kick Round.wav") + std::chrono::hours(1));
    installPadFactorySamples("Norrow", resources.string(), shared.string());
    EXPECT_EQ(readText(shared / "Norrow/Kick/Kick Round.wav"), "KICK");
}

TEST(PadFactorySamples, MissingArgumentsOrBundleFolderChangeNothing) {
    TempDir folder;
    const fs::path resources = fs::path(folder / "Resources");
    const fs::path shared = fs::path(folder / "factory");
    writeText(resources / "factory samples" / "Obrim" / "Kick/Kick Analog.wav", "kick");
    installPadFactorySamples("", resources.string(), shared.string());
    installPadFactorySamples("Obrim", "", shared.string());
    installPadFactorySamples("Obrim", resources.string(), "");
    installPadFactorySamples("Zentor", resources.string(), shared.string());
    EXPECT_FALSE(fs::exists(shared));
}

} // namespace
