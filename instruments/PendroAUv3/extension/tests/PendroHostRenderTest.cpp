// Runs the built sorvik-host on the built Pendro extension as a player would: every factory
// program sounds distinctly and renders the same from its saved state; the basic programs,
// one per filter type, play note 69 at 440 Hz; the bender, the wheel, the damper, the
// volume, the unison spread and the cutoff move the sound.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FamilyHostRenderChecks.h"

namespace {

using namespace sorvik::testing;

constexpr int kBasicPrograms = 6;    // the last six: LPF12, LPF24, HPF, BPF, SR4, VQ40
constexpr int kSupersawProgram = 12; // "Lead: Supersaw", six voices in unison

const FamilyExtension kPendro{SORVIK_HOST_PROGRAM, PENDRO_EXTENSIONS_DIR, "Pendro"};

TEST(PendroHostRender, EveryFactoryProgramSoundsDistinctlyAndBasicsPlayAt440Hz) {
    const int programs = familyProgramCount(kPendro.extensions, kPendro.name);
    checkEveryFactoryProgram(kPendro, [&](int program, const std::vector<float>& sound) {
        if (program < programs - kBasicPrograms)
            return;
        const double measured = zeroCrossingFrequency(sound, kPendro.frameOf(kNoteOnMs + 200),
                                                      kPendro.frameOf(kNoteOffMs), kPendro.rate);
        EXPECT_NEAR(measured, 440.0, 1.0) << "filter type " << program - (programs - kBasicPrograms);
    });
}

TEST(PendroHostRender, ControllersMoveTheSound) {
    const int programs = familyProgramCount(kPendro.extensions, kPendro.name);
    ASSERT_GE(programs, kBasicPrograms);
    const std::string program = "--program " + familyProgram(programs - kBasicPrograms); // LPF12 saw
    TempDir folder;
    auto note = [&](std::vector<std::vector<uint8_t>> before, const std::string& name) {
        return renderNoteAfter(kPendro, folder, before, program, name);
    };
    const size_t from = kPendro.frameOf(kNoteOnMs + 200), to = kPendro.frameOf(kNoteOffMs);
    const std::vector<float> plain = note({}, "plain");
    const double level = rmsOf(plain, from, to);
    EXPECT_GT(level, 0.01);
    EXPECT_GT(shareAt(plain, from, 8192, 440.0, kPendro.rate), 0.5);

    // CC 74 closes the filter, CC 7 lowers the volume.
    EXPECT_LT(rmsOf(note({{0xB0, 74, 5}}, "closed"), from, to), 0.5 * level);
    EXPECT_LT(rmsOf(note({{0xB0, 7, 20}}, "quiet"), from, to), 0.3 * level);
    // The bender raises the note by the bend range, two semitones.
    EXPECT_NEAR(zeroCrossingFrequency(note({{0xE0, 0x7F, 0x7F}}, "bent"), from, to, kPendro.rate),
                440.0 * std::exp2(2.0 / 12.0), 1.0);
    // CC 77 spreads the unison stack of the supersaw lead across the stereo field.
    const std::string supersaw = "--program " + familyProgram(kSupersawProgram);
    const std::vector<float> narrow = renderNoteAfter(kPendro, folder, {{0xB0, 77, 0}}, supersaw, "narrow");
    const double narrowSide = rmsOf(readSide(folder / "narrow.wav"), from, to);
    const std::vector<float> wide = renderNoteAfter(kPendro, folder, {{0xB0, 77, 127}}, supersaw, "wide");
    const double wideSide = rmsOf(readSide(folder / "wide.wav"), from, to);
    EXPECT_GT(rmsOf(narrow, from, to), 0.01);
    EXPECT_GT(wideSide, 1.5 * narrowSide);
    // The wheel brings in the vibrato: the pitch moves.
    EXPECT_GT(pitchSwing(note({{0xB0, 1, 127}}, "wheel"), from, to, kPendro.rate), 5.0);
    // The damper holds the note past its note-off.
    const std::vector<float> held = note({{0xB0, 64, 127}}, "held");
    const size_t after = kPendro.frameOf(kNoteOffMs + 150);
    EXPECT_GT(rmsOf(held, after, after + 4800), 0.5 * level);
    EXPECT_LT(rmsOf(plain, after, after + 4800), 0.1 * level);
}

} // namespace
