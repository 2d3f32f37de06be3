// Runs the built sorvik-host on the built Obrim extension: the initial kit plays a hit on
// each of notes 36 to 51, and every factory program sounds on the pads, finite and within
// range; the editor draws each of its pages. The host runs with a home folder of its own,
// where the extension installs its factory samples.

#include <gtest/gtest.h>

#include "PadHostRenderChecks.h"

namespace {

using namespace pad_host_render;

const PadExtension obrim{SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, "Obrim", 16};

TEST(ObrimHostRender, TheInitialKitPlaysAHitOnEachPadNote) {
    checkEachPadNoteSounds(obrim, 0.02f);
}

TEST(ObrimHostRender, EveryFactoryProgramSoundsOnThePads) {
    checkEveryFactoryProgramSoundsOnThePads(obrim);
}

TEST(ObrimHostRender, DrawsEveryEditorPage) {
    checkEditorPages(obrim, {"editor", "browser", "import"}, "effect");
}

} // namespace
