// Runs the built sorvik-host on the built Ismer extension as a player would: a fresh
// instance plays a drum sound on each of notes 36 to 39; every factory kit sounds on them,
// finite and within full scale, each differently from the others; the sounds end in exact
// silence.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PadHostRenderChecks.h"

namespace {

using namespace pad_host_render;

const PadExtension ismer{SORVIK_HOST_PROGRAM, ISMER_EXTENSIONS_DIR, "Ismer", 4};

TEST(IsmerHostRender, AFreshInstancePlaysEachVoiceNoteAndEndsInSilence) {
    std::vector<float> sound;
    checkEachPadNoteSounds(ismer, 0.05f, &sound);
    // Notes 35 and 40 and the tails: the last hit has decayed to exact zeros two seconds on.
    const Level tail = levelOf(sound, 4 * kStepMs + 2500, 4 * kStepMs + 2600);
    EXPECT_EQ(tail.peak, 0.0f);
}

TEST(IsmerHostRender, EveryFactoryKitSoundsDistinctlyOnTheVoiceNotes) {
    std::vector<std::vector<float>> sounds;
    forEveryFactoryProgram(ismer, [&](int, const std::vector<float>& sound) {
        const Level level = levelOf(sound, 0, kProgramLoadMs + 4 * kStepMs + 3000);
        EXPECT_TRUE(level.finite);
        EXPECT_GT(level.peak, 0.05f);
        EXPECT_LE(level.peak, 1.0f);
        double sum = 0.0;
        for (float v : sound)
            sum += v;
        // No DC: the mean stays far below the level.
        EXPECT_LT(std::fabs(sum / double(sound.size())), 0.01 * level.peak);
        sounds.push_back(sound);
    });
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b) {
            double diff = 0.0, energy = 0.0;
            const size_t n = std::min(sounds[a].size(), sounds[b].size());
            for (size_t i = 0; i < n; ++i) {
                diff += std::fabs(double(sounds[a][i]) - double(sounds[b][i]));
                energy += std::fabs(double(sounds[a][i])) + std::fabs(double(sounds[b][i]));
            }
            EXPECT_GT(diff, 0.1 * energy) << "kits " << a << " and " << b;
        }
}

} // namespace
