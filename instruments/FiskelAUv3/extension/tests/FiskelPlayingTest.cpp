// The Fiskel extension plays the same whatever the host does: the same output at every
// block size and rate, headroom on a drum groove, a whole first hit after a
// program load, and a mod wheel that moves the Init program.

#include <gtest/gtest.h>

#include <cstdlib>

#include "PadPlaying.h"

namespace {

using namespace pad_playing;

Host fiskelHost() {
    return Host(SORVIK_HOST_PROGRAM, FISKEL_EXTENSIONS_DIR, "Fiskel");
}

TEST(FiskelPlaying, SameOutputAtEveryBlockSize) {
    for (const char* program : {"0:0", "0:4"}) {
        SCOPED_TRACE(program);
        expectSameOutputAtEveryBlockSize(fiskelHost(), 16, program);
    }
}

TEST(FiskelPlaying, ADrumGrooveStaysBelowFullScale) {
    for (const char* program : {"0:0", "0:1", "0:4"}) {
        SCOPED_TRACE(program);
        expectHeadroomOnAGroove(fiskelHost(), 16, program);
    }
}

TEST(FiskelPlaying, TheFirstHitAfterAProgramLoadIsWhole) {
    expectAWholeFirstHit(fiskelHost(), "0:4");
}

TEST(FiskelPlaying, TheModWheelMovesInit) {
    expectTheModWheelToMoveInit(fiskelHost(), 16);
}

// Offline renders never depend on how fast the samples load: renders run side by side
// (each loading the program's samples while the others keep the machine busy) agree.
TEST(FiskelPlaying, OfflineRendersOfAProgramAreIdenticalUnderLoad) {
    TempDir folder;
    host::test::writeFile(folder / "run.mid", midiOf(padRun(16, 0, 150, 100, 110), 3000));
    std::string command;
    for (int i = 0; i < 12; ++i)
        command += "HOME=" + quoted(folder / "home") + " " + quoted(SORVIK_HOST_PROGRAM) + " render Fiskel --midi " +
                   quoted(folder / "run.mid") + " --out " + quoted(folder / ("r" + std::to_string(i) + ".wav")) +
                   " --rate 48000 --program 0:4 --extensions " + quoted(FISKEL_EXTENSIONS_DIR) + " >/dev/null 2>&1 & ";
    ASSERT_EQ(std::system((command + "wait").c_str()), 0);
    const Audio first = readAudio(folder / "r0.wav");
    ASSERT_GT(peakOf(first), 0.01f);
    for (int i = 1; i < 12; ++i)
        EXPECT_TRUE(readAudio(folder / ("r" + std::to_string(i) + ".wav")).samples == first.samples) << "render " << i;
}

} // namespace
