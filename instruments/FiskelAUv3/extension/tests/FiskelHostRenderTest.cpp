// Runs the built sorvik-host on the built Fiskel extension: its initial state (the
// factory kit sliced across the pads) plays a distinct hit on each of notes 36 to 51 and
// nothing on other notes, and every factory program sounds. The host runs with a home
// folder of its own, where the extension installs its factory samples.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "PadHostRenderChecks.h"

namespace {

using namespace pad_host_render;

const PadExtension fiskel{SORVIK_HOST_PROGRAM, FISKEL_EXTENSIONS_DIR, "Fiskel", 16};

TEST(FiskelHostRender, TheFactoryKitPlaysAHitOnEachPadNote) {
    std::vector<float> pads;
    // The kit leaves headroom for every pad at once, so a single hit peaks lower.
    checkEachPadNoteSounds(fiskel, 0.03f, &pads);
    ASSERT_FALSE(HasFatalFailure());
    // Hits told apart by their level, in quarter decibels.
    std::set<int> distinct;
    for (int i = 0; i < 16; ++i)
        distinct.insert(int(std::lround(
            4.0 * 20.0 * std::log10(levelOf(pads, uint32_t(i) * kStepMs, uint32_t(i) * kStepMs + kNoteMs).rms +
                                    1e-9f))));
    EXPECT_GE(distinct.size(), 12u) << "the pads play different hits";

    TempDir folder;
    host::test::writeFile(folder / "high.mid", song(60, 8, 0));
    std::string output;
    ASSERT_EQ(fiskel.run(folder,
                         "render Fiskel --midi " + quoted(folder / "high.mid") + " --out " +
                             quoted(folder / "high.wav"),
                         output),
              0)
        << output;
    EXPECT_EQ(levelOf(readMono(folder / "high.wav"), 0, 3000).peak, 0.0f)
        << "notes above the pads are silent";
}

TEST(FiskelHostRender, EveryFactoryProgramSounds) {
    forEveryFactoryProgram(fiskel, [](int, const std::vector<float>& sound) {
        for (float v : sound)
            ASSERT_TRUE(std::isfinite(v));
        EXPECT_GT(levelOf(sound, 3000, kProgramLoadMs + 16 * kStepMs).peak, 0.02f);
    });
}

} // namespace
