// Installing the bundled factory samples into the shared factory folder: missing files are
// copied with their folders, a file of another size is replaced, an equal one is left alone,
// and missing arguments or bundle folders change nothing. An instance reading the folder
// while another installs finds each file whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

TEST(PadFactorySamples, AReaderDuringAReinstallFindsTheWholeFile) {
    TempDir folder;
    const fs::path resources = fs::path(folder / "Resources");
    const fs::path bundled = resources / "factory samples" / "Norrow" / "Kick.wav";
    const fs::path installed = fs::path(folder / "factory") / "Norrow" / "Kick.wav";
    const std::string take(1 << 20, 'k');
    writeText(bundled, take);
    installPadFactorySamples("Norrow", resources.string(), (folder / "factory"));
    std::thread installer([&] {
        // Each pass finds the bundle's copy newer and installs it again.
        for (int pass = 1; pass <= 40; ++pass) {
            fs::last_write_time(bundled, fs::file_time_type::clock::now() + std::chrono::hours(pass));
            installPadFactorySamples("Norrow", resources.string(), (folder / "factory"));
        }
    });
    int partial = 0;
    for (int read = 0; read < 400; ++read)
        partial += readText(installed) != take;
    installer.join();
    EXPECT_EQ(partial, 0);
    // Nothing but the sample is left in the folder.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(installed.parent_path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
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
