// The Norrow extension plays the same whatever the host does: the same output at every
// block size and rate, headroom on a drum groove, a whole first hit after a
// program load, and a mod wheel that moves the Init program.

#include <gtest/gtest.h>

#include <cstdlib>

#include "PadPlaying.h"

namespace {

using namespace pad_playing;

Host norrowHost() {
    return Host(SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, "Norrow");
}

TEST(NorrowPlaying, SameOutputAtEveryBlockSize) {
    for (const char* program : {"0:0", "0:4"}) {
        SCOPED_TRACE(program);
        expectSameOutputAtEveryBlockSize(norrowHost(), 16, program);
    }
}

TEST(NorrowPlaying, ADrumGrooveStaysBelowFullScale) {
    for (const char* program : {"0:0", "0:1", "0:4"}) {
        SCOPED_TRACE(program);
        expectHeadroomOnAGroove(norrowHost(), 16, program);
    }
}

TEST(NorrowPlaying, TheFirstHitAfterAProgramLoadIsWhole) {
    expectAWholeFirstHit(norrowHost(), "0:33");
}

TEST(NorrowPlaying, TheModWheelMovesInit) {
    expectTheModWheelToMoveInit(norrowHost(), 16);
}

} // namespace
