// Runs the built sorvik-host on the built Norrow extension: the initial kit plays a hit on
// each of notes 36 to 51, and every factory program sounds on the pads, finite and within
// range; the editor draws each of its pages. The host runs with a home folder of its own,
// where the extension installs its factory samples.

#include <gtest/gtest.h>

#include "PadHostRenderChecks.h"

namespace {

using namespace pad_host_render;

const PadExtension norrow{SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, "Norrow", 16};

TEST(NorrowHostRender, TheInitialKitPlaysAHitOnEachPadNote) {
    checkEachPadNoteSounds(norrow, 0.02f);
}

TEST(NorrowHostRender, EveryFactoryProgramSoundsOnThePads) {
    checkEveryFactoryProgramSoundsOnThePads(norrow);
}

TEST(NorrowHostRender, DrawsEveryEditorPage) {
    // A page the panel does not have is refused with a message.
    checkEditorPages(norrow, {"editor", "browser", "import", "files"}, "arp", "arpeggiator page");
}

} // namespace
