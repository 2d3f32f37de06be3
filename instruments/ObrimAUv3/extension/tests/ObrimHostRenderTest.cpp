// Runs the built sorvik-host on the built Obrim extension: the initial kit plays a hit on
// each of notes 36 to 51, and every factory program sounds on the pads, finite and within
// range. The host runs with a home folder of its own, where the extension installs its
// factory samples.

#include <gtest/gtest.h>

#include "PadHostRender.h"
#include "host/ExtensionLoader.h"

namespace {

using namespace pad_host_render;

int runObrim(const TempDir& folder, const std::string& arguments, std::string& output) {
    return runHost(SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, folder, arguments, output);
}

TEST(ObrimHostRender, TheInitialKitPlaysAHitOnEachPadNote) {
    TempDir folder;
    host::test::writeFile(folder / "pads.mid", song(36, 16, 0));
    std::string output;
    ASSERT_EQ(runObrim(folder,
                       "render Obrim --midi " + quoted(folder / "pads.mid") + " --rate 48000 --out " +
                           quoted(folder / "pads.wav"),
                       output),
              0)
        << output;
    const std::vector<float> pads = readMono(folder / "pads.wav");
    for (int i = 0; i < 16; ++i) {
        const Level level = levelOf(pads, uint32_t(i) * kStepMs, uint32_t(i) * kStepMs + kNoteMs);
        EXPECT_GT(level.peak, 0.02f) << "note " << 36 + i;
        EXPECT_LE(level.peak, 1.0f);
    }
}

TEST(ObrimHostRender, EveryFactoryProgramSoundsOnThePads) {
    host::ExtensionLoader loader(PAD_EXTENSIONS_DIR);
    std::string error;
    auto extension = loader.load("Obrim", error);
    ASSERT_TRUE(extension) << error;
    int programs = 0;
    // The factory programs follow Init in bank 0.
    while (extension->selectProgram(0, uint64_t(1 + programs)))
        ++programs;
    extension.reset();
    ASSERT_GE(programs, 32);

    TempDir folder;
    // A program change loads its samples in the background: the notes start a while later.
    host::test::writeFile(folder / "pads.mid", song(36, 16, 1500));
    for (int program = 0; program < programs; ++program) {
        SCOPED_TRACE(testing::Message() << "program " << program);
        std::string output;
        ASSERT_EQ(runObrim(folder,
                           "render Obrim --midi " + quoted(folder / "pads.mid") + " --rate 48000 --out " +
                               quoted(folder / "p.wav") + " --program 0:" + std::to_string(1 + program),
                           output),
                  0)
            << output;
        const Level level = levelOf(readMono(folder / "p.wav"), 0, 1500 + 16 * kStepMs + 3000);
        EXPECT_TRUE(level.finite);
        EXPECT_GT(level.peak, 0.02f);
        EXPECT_LE(level.peak, 1.0f);
    }
}

TEST(ObrimHostRender, DrawsEveryEditorPage) {
    TempDir folder;
    std::string failures;
    const std::vector<std::string> pages = {"editor", "browser", "import"};
    const auto pictures = drawPages(SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, folder, "Obrim", pages, failures);
    EXPECT_TRUE(failures.empty()) << failures;
    for (size_t i = 0; i < pages.size(); ++i)
        for (size_t j = i + 1; j < pages.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << pages[i] << " and " << pages[j];
    std::string output;
    EXPECT_NE(runObrim(folder, "editor Obrim --page effect --out " + quoted(folder / "effect.png"), output), 0);
}

} // namespace
