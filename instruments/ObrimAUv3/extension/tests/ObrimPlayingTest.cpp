// The Obrim extension plays the same whatever the host does: the same output at every
// block size and rate, headroom on a drum groove, a whole first hit after a
// program load, and a mod wheel that moves the Init program.

#include <gtest/gtest.h>

#include <cstdlib>

#include "PadPlaying.h"

namespace {

using namespace pad_playing;

Host obrimHost() {
    return Host(SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, "Obrim");
}

TEST(ObrimPlaying, SameOutputAtEveryBlockSize) {
    for (const char* program : {"0:0", "0:28"}) {
        SCOPED_TRACE(program);
        expectSameOutputAtEveryBlockSize(obrimHost(), 16, program);
    }
}

TEST(ObrimPlaying, ADrumGrooveStaysBelowFullScale) {
    for (const char* program : {"0:0", "0:1", "0:28"}) {
        SCOPED_TRACE(program);
        expectHeadroomOnAGroove(obrimHost(), 16, program);
    }
}

TEST(ObrimPlaying, TheFirstHitAfterAProgramLoadIsWhole) {
    expectAWholeFirstHit(obrimHost(), "0:2");
}

TEST(ObrimPlaying, TheModWheelMovesInit) {
    expectTheModWheelToMoveInit(obrimHost(), 16);
}

} // namespace
