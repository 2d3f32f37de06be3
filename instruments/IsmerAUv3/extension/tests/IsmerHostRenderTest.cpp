// Runs the built sorvik-host on the built Ismer extension as a player would: a fresh
// instance plays a drum sound on each of notes 36 to 39; every factory kit sounds on them,
// finite and within full scale, each differently from the others; the sounds end in exact
// silence; the control-change map moves what the manifest says, and volume and expression
// scale the whole kit.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DistinctSounds.h"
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
    sorvik::testing::expectPairwiseDistinct(sounds, 0.1, "kits");
}

// One hit of `note` at 200 ms after the controller `cc` (when given) at the first frame.
std::vector<float> hitAfter(const TempDir& folder, int note, int cc, int value, const std::string& name,
                            const std::string& program = "0:0") {
    host::test::MidiTrack track;
    track.tempo(0, 1000000);
    if (cc >= 0)
        track.event(0, {0xB0, uint8_t(cc), uint8_t(value)});
    track.event(200, {0x90, uint8_t(note), 110});
    track.event(100, {0x80, uint8_t(note), 0});
    track.end(1500);
    host::test::writeFile(folder / (name + ".mid"), host::test::midiFile(0, kDivision, {track}));
    std::string output;
    EXPECT_EQ(ismer.run(folder,
                        "render Ismer --midi " + quoted(folder / (name + ".mid")) + " --rate 48000 --out " +
                            quoted(folder / (name + ".wav")) + " --program " + program,
                        output),
              0)
        << output;
    return readMono(folder / (name + ".wav"));
}

double energyOf(const std::vector<float>& x) {
    double e = 0.0;
    for (float v : x)
        e += double(v) * v;
    return e;
}

TEST(IsmerHostRender, ControllersMoveTuneDecayAndTheEffect) {
    TempDir folder;
    const std::vector<float> plain = hitAfter(folder, 36, -1, 0, "plain");
    ASSERT_GT(energyOf(plain), 0.0);
    // CC 21 shortens part 1's decay, CC 20 retunes it, CC 25 lengthens part 3's.
    EXPECT_LT(energyOf(hitAfter(folder, 36, 21, 0, "short")), 0.5 * energyOf(plain));
    EXPECT_NE(hitAfter(folder, 36, 20, 10, "low"), plain);
    const std::vector<float> tom = hitAfter(folder, 38, -1, 0, "tom");
    EXPECT_GT(energyOf(hitAfter(folder, 38, 25, 120, "long")), 1.5 * energyOf(tom));
    // On a kit with part 2 through a hall, the wheel (edit 1, the time) and CC 74 (edit 2,
    // the level) change its sound; on Init, whose effect is bypassed, the wheel does nothing.
    const std::string hall = "0:3"; // "Classic Vintage"
    const std::vector<float> wet = hitAfter(folder, 37, -1, 0, "wet", hall);
    EXPECT_NE(hitAfter(folder, 37, 1, 127, "wheel", hall), wet);
    EXPECT_NE(hitAfter(folder, 37, 74, 127, "cc74", hall), wet);
    EXPECT_EQ(hitAfter(folder, 36, 1, 127, "dry"), plain);
    // CC 7 and CC 11 scale the whole kit alike: at 64 the gain is (64 / 127)^2, so the
    // energy falls to its square (about 24 dB down) and the sound keeps its shape.
    const double expected = std::pow(64.0 / 127.0, 4.0);
    for (int cc : {7, 11}) {
        SCOPED_TRACE(cc);
        const std::vector<float> quiet = hitAfter(folder, 36, cc, 64, "quiet" + std::to_string(cc));
        EXPECT_NEAR(energyOf(quiet) / energyOf(plain), expected, 0.01 * expected);
    }
}

} // namespace
