// Runs the built sorvik-host on the built Vossel extension as a player would: every factory
// program sounds distinctly and renders the same from its saved state; Init plays note 69
// at 440 Hz, bends by its bend range, and the wheel, the volume and the pedal move it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FamilyHostRenderChecks.h"

namespace {

using namespace sorvik::testing;

const FamilyExtension kVossel{SORVIK_HOST_PROGRAM, VOSSEL_EXTENSIONS_DIR, "Vossel"};

TEST(VosselHostRender, EveryFactoryProgramSoundsDistinctly) {
    EXPECT_GE(familyProgramCount(kVossel.extensions, kVossel.name), 33);
    checkEveryFactoryProgram(kVossel, [](int, const std::vector<float>&) {});
}

TEST(VosselHostRender, InitPlaysA4AndAnswersItsControllers) {
    const std::string program = "--program 0:0"; // Init
    TempDir folder;
    auto note = [&](std::vector<std::vector<uint8_t>> before, const std::string& name) {
        return renderNoteAfter(kVossel, folder, before, program, name);
    };
    const size_t from = kVossel.frameOf(kNoteOnMs + 200), to = kVossel.frameOf(kNoteOffMs);
    const std::vector<float> plain = note({}, "plain");
    const double level = rmsOf(plain, from, to);
    EXPECT_GT(level, 0.01);
    EXPECT_NEAR(zeroCrossingFrequency(plain, from, to, kVossel.rate), 440.0, 1.0);
    // The bender raises the note by the bend range, two semitones, and lowers it alike.
    EXPECT_NEAR(zeroCrossingFrequency(note({{0xE0, 0x7F, 0x7F}}, "up"), from, to, kVossel.rate),
                440.0 * std::exp2(2.0 / 12.0), 1.5);
    EXPECT_NEAR(zeroCrossingFrequency(note({{0xE0, 0x00, 0x00}}, "down"), from, to, kVossel.rate),
                440.0 * std::exp2(-2.0 / 12.0), 1.5);
    // CC 7 and CC 11 set the master volume, the level each program is balanced with.
    const double full = rmsOf(note({{0xB0, 7, 127}}, "full"), from, to);
    EXPECT_GT(full, level);
    EXPECT_LT(rmsOf(note({{0xB0, 7, 20}}, "quiet"), from, to), 0.3 * full);
    EXPECT_LT(rmsOf(note({{0xB0, 11, 40}}, "soft"), from, to), 0.5 * full);
    // The wheel brings in the vibrato: the pitch moves.
    EXPECT_GT(pitchSwing(note({{0xB0, 1, 127}}, "wheel"), from, to, kVossel.rate), 3.0);
    // The pedal holds the note past its note-off.
    const std::vector<float> held = note({{0xB0, 64, 127}}, "held");
    const size_t after = kVossel.frameOf(kNoteOffMs + 400);
    EXPECT_GT(rmsOf(held, after, after + 4800), 0.5 * level);
    EXPECT_LT(rmsOf(plain, after, after + 4800), 0.1 * level);
}

} // namespace
