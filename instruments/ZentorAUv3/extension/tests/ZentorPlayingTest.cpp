// The Zentor extension plays the same whatever the host does: the same output at every
// block size and rate, headroom on a drum groove, a whole first hit after a
// program load, and a mod wheel that moves the Init program.

#include <gtest/gtest.h>

#include <cstdlib>

#include "PadPlaying.h"

namespace {

using namespace pad_playing;

Host zentorHost() {
    return Host(SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, "Zentor");
}

TEST(ZentorPlaying, SameOutputAtEveryBlockSize) {
    for (const char* program : {"0:0", "0:8"}) {
        SCOPED_TRACE(program);
        expectSameOutputAtEveryBlockSize(zentorHost(), 12, program);
    }
}

TEST(ZentorPlaying, ADrumGrooveStaysBelowFullScale) {
    for (const char* program : {"0:0", "0:1", "0:8"}) {
        SCOPED_TRACE(program);
        expectHeadroomOnAGroove(zentorHost(), 12, program);
    }
}

TEST(ZentorPlaying, TheFirstHitAfterAProgramLoadIsWhole) {
    expectAWholeFirstHit(zentorHost(), "0:2");
}

TEST(ZentorPlaying, TheModWheelMovesInit) {
    expectTheModWheelToMoveInit(zentorHost(), 12);
}

} // namespace
