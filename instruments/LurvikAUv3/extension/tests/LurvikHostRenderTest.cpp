// Runs the built sorvik-host on the built Lurvik extension as a player would: every factory
// program sounds distinctly and renders the same from its saved state; the basic programs,
// one per filter type, play note 69 at 440 Hz; the bender, the wheel, the damper, the
// volume and the sound controllers (cutoff, cross-modulation depth) move the sound.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FamilyHostRenderChecks.h"

namespace {

using namespace sorvik::testing;

constexpr int kBasicPrograms = 6; // the last six: LPF12, LPF24, HPF, BPF, SR4, VQ40

const FamilyExtension kLurvik{SORVIK_HOST_PROGRAM, LURVIK_EXTENSIONS_DIR, "Lurvik"};

TEST(LurvikHostRender, EveryFactoryProgramSoundsDistinctlyAndBasicsPlayAt440Hz) {
    const int programs = familyProgramCount(kLurvik.extensions, kLurvik.name);
    checkEveryFactoryProgram(kLurvik, [&](int program, const std::vector<float>& sound) {
        if (program < programs - kBasicPrograms)
            return;
        const double measured = zeroCrossingFrequency(sound, kLurvik.frameOf(kNoteOnMs + 200),
                                                      kLurvik.frameOf(kNoteOffMs), kLurvik.rate);
        EXPECT_NEAR(measured, 440.0, 1.0) << "filter type " << program - (programs - kBasicPrograms);
    });
}

TEST(LurvikHostRender, ControllersMoveTheSound) {
    const int programs = familyProgramCount(kLurvik.extensions, kLurvik.name);
    ASSERT_GE(programs, kBasicPrograms);
    const std::string program = "--program " + familyProgram(programs - kBasicPrograms); // LPF12 saw
    TempDir folder;
    auto note = [&](std::vector<std::vector<uint8_t>> before, const std::string& name) {
        return renderNoteAfter(kLurvik, folder, before, program, name);
    };
    const size_t from = kLurvik.frameOf(kNoteOnMs + 200), to = kLurvik.frameOf(kNoteOffMs);
    const std::vector<float> plain = note({}, "plain");
    const double level = rmsOf(plain, from, to);
    EXPECT_GT(level, 0.01);
    EXPECT_GT(shareAt(plain, from, 8192, 440.0, kLurvik.rate), 0.5);

    // CC 74 closes the filter, CC 7 lowers the volume.
    EXPECT_LT(rmsOf(note({{0xB0, 74, 5}}, "closed"), from, to), 0.5 * level);
    EXPECT_LT(rmsOf(note({{0xB0, 7, 20}}, "quiet"), from, to), 0.3 * level);
    // The bender raises the note by the bend range, two semitones.
    EXPECT_NEAR(zeroCrossingFrequency(note({{0xE0, 0x7F, 0x7F}}, "bent"), from, to, kLurvik.rate),
                440.0 * std::exp2(2.0 / 12.0), 1.0);
    // CC 77 (cross-modulation depth) bends the carrier by the modulator: its 440 Hz
    // component no longer carries the sound.
    const std::vector<float> crossed = note({{0xB0, 77, 127}}, "crossed");
    EXPECT_LT(shareAt(crossed, from, 8192, 440.0, kLurvik.rate),
              0.5 * shareAt(plain, from, 8192, 440.0, kLurvik.rate));
    EXPECT_GT(rmsOf(crossed, from, to), 0.1 * level);
    // The wheel brings in the vibrato: the pitch moves.
    EXPECT_GT(pitchSwing(note({{0xB0, 1, 127}}, "wheel"), from, to, kLurvik.rate), 5.0);
    // The damper holds the note past its note-off.
    const std::vector<float> held = note({{0xB0, 64, 127}}, "held");
    const size_t after = kLurvik.frameOf(kNoteOffMs + 150);
    EXPECT_GT(rmsOf(held, after, after + 4800), 0.5 * level);
    EXPECT_LT(rmsOf(plain, after, after + 4800), 0.1 * level);
}

// "Pad: PWM Strings" holds no offset and its tail ends in exact silence.
TEST(LurvikHostRender, HeldNotesCarryNoOffset) {
    checkNoOffset(kLurvik, "0:25", 11000);
}

} // namespace
