// Installing the bundled factory samples into the shared factory folder: missing files are
// copied with their folders, a damaged copy is replaced, a whole one is left alone,
// and missing arguments or bundle folders change nothing. An instance reading the folder
// while another installs finds each file whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "TempDir.h"
#include "foundation/MD5.h"
#include "padengine/PadFactorySamples.h"
#include "plugin/LoadProblems.h"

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

    // An installed copy damaged in place (the same size, newer than the bundle's) is
    // restored with a line naming it; a whole one is left alone without a word.
    writeText(shared / "Norrow/Kick/Kick Round.wav", "KICK");
    fs::last_write_time(shared / "Norrow/Kick/Kick Round.wav",
                        fs::last_write_time(bundled / "Kick/Kick Round.wav") + std::chrono::hours(1));
    testing::internal::CaptureStderr();
    installPadFactorySamples("Norrow", resources.string(), shared.string());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText(shared / "Norrow/Kick/Kick Round.wav"), "kick");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("Kick Round.wav"), std::string::npos) << said;

    // A folder or a FIFO in a sample's place is replaced by the sample.
    fs::remove(shared / "Norrow/Kick/Kick Round.wav");
    fs::create_directory(shared / "Norrow/Kick/Kick Round.wav");
    fs::remove(shared / "Norrow/Hat/Hat Open.wav");
    ASSERT_EQ(::mkfifo((shared / "Norrow/Hat/Hat Open.wav").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    installPadFactorySamples("Norrow", resources.string(), shared.string());
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText(shared / "Norrow/Kick/Kick Round.wav"), "kick");
    EXPECT_EQ(readText(shared / "Norrow/Hat/Hat Open.wav"), "open hat");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;

    testing::internal::CaptureStderr();
    installPadFactorySamples("Norrow", resources.string(), shared.string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(PadFactorySamples, AReaderDuringAReinstallFindsTheWholeFile) {
    TempDir folder;
    const fs::path resources = fs::path(folder / "Resources");
    const fs::path bundled = resources / "factory samples" / "Norrow" / "Kick.wav";
    const fs::path installed = fs::path(folder / "factory") / "Norrow" / "Kick.wav";
    const std::string takes[2] = {std::string(1 << 20, 'k'), std::string(1 << 20, 'K')};
    writeText(bundled, takes[0]);
    installPadFactorySamples("Norrow", resources.string(), (folder / "factory"));
    std::thread installer([&] {
        // Each pass finds the bundle's copy changed and installs it again.
        for (int pass = 1; pass <= 40; ++pass) {
            writeText(bundled, takes[pass % 2]);
            installPadFactorySamples("Norrow", resources.string(), (folder / "factory"));
        }
    });
    int partial = 0;
    for (int read = 0; read < 400; ++read) {
        const std::string text = readText(installed);
        partial += text != takes[0] && text != takes[1];
    }
    installer.join();
    EXPECT_EQ(partial, 0);
    // Nothing but the sample is left in the folder.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(installed.parent_path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// A bundle folder whose generator wrote its files' digests: a bundle file that does not match
// is never installed, and unless an intact copy is in place the load problems name it (the
// instrument cannot sound as it should); an intact copy in place is kept, and a damaged one
// restored from an intact bundle file.
TEST(PadFactorySamples, ABundleFileUnlikeItsDigestIsNeverInstalled) {
    namespace LoadProblems = velmar::sorvik::plugin::LoadProblems;
    struct Case {
        const char* what;
        const char* bundled;   // the bundle's Bank/Samples.img
        const char* installed; // the copy in place before, or null
        const char* after;     // the copy in place after, or null
        bool problem;
    };
    const Case cases[] = {
        {"damaged bundle file, no copy", "SAMPLES", nullptr, nullptr, true},
        {"damaged bundle file, damaged copy", "SAMPLES", "garbage", "garbage", true},
        {"damaged bundle file, intact copy", "SAMPLES", "samples", "samples", false},
        {"intact bundle file, damaged copy", "samples", "SAMPLES", "samples", false},
        {"intact bundle file, no copy", "samples", nullptr, "samples", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadProblems::clear();
        TempDir folder;
        const fs::path resources = fs::path(folder / "Resources");
        const fs::path bundled = resources / "factory samples" / "Brenik" / "Bank";
        const fs::path shared = fs::path(folder / "factory");
        writeText(bundled / "Samples.img", "samples");
        writeText(bundled / "Meta.img", "meta");
        ASSERT_TRUE(
            fnd::writeDigestList(bundled.string(), {"Samples.img", "Meta.img"}, fnd::kDigestListName));
        writeText(bundled / "Samples.img", c.bundled);
        if (c.installed)
            writeText(shared / "Brenik/Bank/Samples.img", c.installed);

        testing::internal::CaptureStderr();
        installPadFactorySamples("Brenik", resources.string(), shared.string());
        const std::string said = testing::internal::GetCapturedStderr();
        const fs::path copy = shared / "Brenik/Bank/Samples.img";
        EXPECT_EQ(fs::exists(copy), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(readText(copy), c.after);
        }
        EXPECT_EQ(readText(shared / "Brenik/Bank/Meta.img"), "meta");
        EXPECT_FALSE(fs::exists(shared / "Brenik/Bank" / fnd::kDigestListName));
        const std::vector<std::string> problems = LoadProblems::all();
        ASSERT_EQ(problems.size(), c.problem ? 1u : 0u) << said;
        if (c.problem) {
            EXPECT_NE(problems[0].find((bundled / "Samples.img").string() + " is damaged"), std::string::npos)
                << problems[0];
            EXPECT_NE(said.find(problems[0]), std::string::npos) << said;
        }
    }
    LoadProblems::clear();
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
