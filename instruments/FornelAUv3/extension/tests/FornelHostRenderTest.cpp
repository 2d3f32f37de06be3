// Runs the built sorvik-host on the built Fornel extension as a player would: every factory
// program sounds distinctly and renders the same from its saved state; Init plays note 69 at
// 440 Hz; the bender, the wheel, the damper and the volume controllers move the sound;
// velocity moves the level.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FamilyHostRenderChecks.h"

namespace {

using namespace sorvik::testing;

const FamilyExtension kFornel{SORVIK_HOST_PROGRAM, FORNEL_EXTENSIONS_DIR, "Fornel"};

TEST(FornelHostRender, EveryFactoryProgramSoundsDistinctly) {
    EXPECT_GE(familyProgramCount(kFornel.extensions, kFornel.name), 33);
    checkEveryFactoryProgram(kFornel, [](int, const std::vector<float>&) {});
}

// Programs on the bank's own velocity intensity: velocity 120 sounds more than 6 dB above
// velocity 30, and the notes start cleanly.
TEST(FornelHostRender, NotesFollowVelocityOnTheBanksIntensity) {
    checkCleanStartAndVelocity(kFornel, "0:0"); // Init
    checkCleanStartAndVelocity(kFornel, "0:4"); // Lead: Saw Glide
}

TEST(FornelHostRender, InitPlaysA4AndAnswersItsControllers) {
    const std::string program = "--program 0:0"; // Init
    TempDir folder;
    auto note = [&](std::vector<std::vector<uint8_t>> before, const std::string& name) {
        return renderNoteAfter(kFornel, folder, before, program, name);
    };
    const size_t from = kFornel.frameOf(kNoteOnMs + 200), to = kFornel.frameOf(kNoteOffMs);
    const std::vector<float> plain = note({}, "plain");
    const double level = rmsOf(plain, from, to);
    EXPECT_GT(level, 0.01);
    EXPECT_GT(shareAt(plain, from, 8192, 440.0, kFornel.rate), 0.3);
    EXPECT_NEAR(zeroCrossingFrequency(plain, from, to, kFornel.rate), 440.0, 1.0);
    // The bender raises the note by the bend range, two semitones.
    EXPECT_NEAR(zeroCrossingFrequency(note({{0xE0, 0x7F, 0x7F}}, "bent"), from, to, kFornel.rate),
                440.0 * std::exp2(2.0 / 12.0), 1.5);
    // CC 7 sets the output volume, CC 11 the master volume.
    EXPECT_LT(rmsOf(note({{0xB0, 7, 20}}, "quiet"), from, to), 0.3 * level);
    EXPECT_LT(rmsOf(note({{0xB0, 11, 30}}, "soft"), from, to), 0.5 * level);
    // The wheel brings in the vibrato: the pitch moves.
    EXPECT_GT(pitchSwing(note({{0xB0, 1, 127}}, "wheel"), from, to, kFornel.rate), 3.0);
    // The damper holds the note past its note-off.
    const std::vector<float> held = note({{0xB0, 64, 127}}, "held");
    const size_t after = kFornel.frameOf(kNoteOffMs + 300);
    EXPECT_GT(rmsOf(held, after, after + 4800), 0.5 * level);
    EXPECT_LT(rmsOf(plain, after, after + 4800), 0.1 * level);
}

} // namespace
