// Runs the built sorvik-host on the built Zentor extension: the initial kit plays a hit on
// each of notes 36 to 47 (its twelve pads), and every factory program sounds on the pads,
// finite and within range; the editor draws each of its pages. The host runs with a home
// folder of its own, where the extension installs its factory samples.

#include <gtest/gtest.h>

#include "PadHostRenderChecks.h"

namespace {

using namespace pad_host_render;

const PadExtension zentor{SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, "Zentor", 12};

TEST(ZentorHostRender, TheInitialKitPlaysAHitOnEachPadNote) {
    checkEachPadNoteSounds(zentor, 0.02f);
}

TEST(ZentorHostRender, EveryFactoryProgramSoundsOnThePads) {
    checkEveryFactoryProgramSoundsOnThePads(zentor);
}

TEST(ZentorHostRender, DrawsEveryEditorPage) {
    checkEditorPages(zentor, {"editor", "page2", "effect", "info", "browser", "import"}, "files");
}

} // namespace
