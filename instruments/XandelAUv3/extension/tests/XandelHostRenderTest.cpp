// Runs the built sorvik-host on the built Xandel extension: the initial kit plays a hit on
// each of notes 36 to 45, and every factory kit sounds on the pads, finite, within full
// scale and audibly apart from every other kit.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PadHostRenderChecks.h"

namespace {

using namespace pad_host_render;

const PadExtension xandel{SORVIK_HOST_PROGRAM, PAD_EXTENSIONS_DIR, "Xandel", 10};

TEST(XandelHostRender, TheInitialKitPlaysAHitOnEachPadNote) {
    checkEachPadNoteSounds(xandel, 0.02f);
}

// The level difference of two renders over their common length, in dB below the first.
double differenceDb(const std::vector<float>& a, const std::vector<float>& b) {
    double energy = 1e-20, difference = 1e-20;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        energy += double(a[i]) * a[i];
        difference += double(a[i] - b[i]) * (a[i] - b[i]);
    }
    return 10.0 * std::log10(difference / energy);
}

TEST(XandelHostRender, EveryFactoryKitSoundsWithinFullScaleAndDistinct) {
    std::vector<std::vector<float>> renders;
    forEveryFactoryProgram(xandel, [&](int, const std::vector<float>& sound) {
        const Level level = levelOf(sound, 0, kProgramLoadMs + uint32_t(xandel.pads) * kStepMs + 3000);
        EXPECT_TRUE(level.finite);
        EXPECT_GT(level.peak, 0.02f);
        EXPECT_LE(level.peak, 1.0f);
        renders.push_back(sound);
    });
    for (size_t i = 0; i < renders.size(); ++i)
        for (size_t j = i + 1; j < renders.size(); ++j)
            EXPECT_GT(differenceDb(renders[i], renders[j]), -20.0) << "kits " << i + 1 << " and " << j + 1;
}

} // namespace
