// Runs the built sorvik-host on the built Zentor extension: the initial kit plays a hit on
// each of notes 36 to 47 (its twelve pads), and every factory program sounds on the pads, finite and within
// range. The host runs with a home folder of its own, where the extension installs its
// factory samples.

#include <gtest/gtest.h>

#include "PadHostRender.h"
#include "host/ExtensionLoader.h"

namespace {

using namespace pad_host_render;

int runZentor(const TempDir& folder, const std::string& arguments, std::string& output) {
    return runHost(SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, folder, arguments, output);
}

TEST(ZentorHostRender, TheInitialKitPlaysAHitOnEachPadNote) {
    TempDir folder;
    host::test::writeFile(folder / "pads.mid", song(36, 12, 0));
    std::string output;
    ASSERT_EQ(runZentor(folder,
                        "render Zentor --midi " + quoted(folder / "pads.mid") + " --rate 48000 --out " +
                            quoted(folder / "pads.wav"),
                        output),
              0)
        << output;
    const std::vector<float> pads = readMono(folder / "pads.wav");
    for (int i = 0; i < 12; ++i) {
        const Level level = levelOf(pads, uint32_t(i) * kStepMs, uint32_t(i) * kStepMs + kNoteMs);
        EXPECT_GT(level.peak, 0.02f) << "note " << 36 + i;
        EXPECT_LE(level.peak, 1.0f);
    }
}

TEST(ZentorHostRender, EveryFactoryProgramSoundsOnThePads) {
    host::ExtensionLoader loader(PAD_EXTENSIONS_DIR);
    std::string error;
    auto extension = loader.load("Zentor", error);
    ASSERT_TRUE(extension) << error;
    int programs = 0;
    // The factory programs follow Init in bank 0.
    while (extension->selectProgram(0, uint64_t(1 + programs)))
        ++programs;
    extension.reset();
    ASSERT_GE(programs, 32);

    TempDir folder;
    // A program change loads its samples in the background: the notes start a while later.
    host::test::writeFile(folder / "pads.mid", song(36, 12, 1500));
    for (int program = 0; program < programs; ++program) {
        SCOPED_TRACE(testing::Message() << "program " << program);
        std::string output;
        ASSERT_EQ(runZentor(folder,
                            "render Zentor --midi " + quoted(folder / "pads.mid") + " --rate 48000 --out " +
                                quoted(folder / "p.wav") + " --program 0:" + std::to_string(1 + program),
                            output),
                  0)
            << output;
        const Level level = levelOf(readMono(folder / "p.wav"), 0, 1500 + 12 * kStepMs + 3000);
        EXPECT_TRUE(level.finite);
        EXPECT_GT(level.peak, 0.02f);
        EXPECT_LE(level.peak, 1.0f);
    }
}

TEST(ZentorHostRender, DrawsEveryEditorPage) {
    TempDir folder;
    std::string failures;
    const std::vector<std::string> pages = {"editor", "page2", "effect", "info", "browser", "import"};
    const auto pictures = drawPages(SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, folder, "Zentor", pages, failures);
    EXPECT_TRUE(failures.empty()) << failures;
    for (size_t i = 0; i < pages.size(); ++i)
        for (size_t j = i + 1; j < pages.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << pages[i] << " and " << pages[j];
    std::string output;
    EXPECT_NE(runZentor(folder, "editor Zentor --page files --out " + quoted(folder / "files.png"), output), 0);
}

} // namespace
