// Runs the built sorvik-host on the built Rillet extension as a player would: every factory
// program sounds distinctly and renders the same from its saved state; the basic programs,
// one per filter type, play note 69 at 440 Hz; the bender, the wheel, the damper, the
// volume, the cutoff and the wobble's amount move the sound; the wobble follows the tempo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FamilyHostRenderChecks.h"

namespace {

using namespace sorvik::testing;

constexpr int kBasicPrograms = 6; // the last six: LPF12, LPF24, HPF, BPF, SR4, VQ40

const FamilyExtension kRillet{SORVIK_HOST_PROGRAM, RILLET_EXTENSIONS_DIR, "Rillet"};

TEST(RilletHostRender, EveryFactoryProgramSoundsDistinctlyAndBasicsPlayAt440Hz) {
    const int programs = familyProgramCount(kRillet.extensions, kRillet.name);
    checkEveryFactoryProgram(kRillet, [&](int program, const std::vector<float>& sound) {
        if (program < programs - kBasicPrograms)
            return;
        const double measured = zeroCrossingFrequency(sound, kRillet.frameOf(kNoteOnMs + 200),
                                                      kRillet.frameOf(kNoteOffMs), kRillet.rate);
        EXPECT_NEAR(measured, 440.0, 1.0) << "filter type " << program - (programs - kBasicPrograms);
    });
}

TEST(RilletHostRender, ControllersMoveTheSound) {
    const int programs = familyProgramCount(kRillet.extensions, kRillet.name);
    ASSERT_GE(programs, kBasicPrograms);
    const std::string program = "--program " + familyProgram(programs - kBasicPrograms); // LPF12 saw
    TempDir folder;
    auto note = [&](std::vector<std::vector<uint8_t>> before, const std::string& name) {
        return renderNoteAfter(kRillet, folder, before, program, name);
    };
    const size_t from = kRillet.frameOf(kNoteOnMs + 200), to = kRillet.frameOf(kNoteOffMs);
    const std::vector<float> plain = note({}, "plain");
    const double level = rmsOf(plain, from, to);
    EXPECT_GT(level, 0.01);
    EXPECT_GT(shareAt(plain, from, 8192, 440.0, kRillet.rate), 0.5);

    // CC 74 closes the filter, CC 7 lowers the volume.
    EXPECT_LT(rmsOf(note({{0xB0, 74, 5}}, "closed"), from, to), 0.5 * level);
    EXPECT_LT(rmsOf(note({{0xB0, 7, 20}}, "quiet"), from, to), 0.3 * level);
    // The bender raises the note by the bend range, two semitones.
    EXPECT_NEAR(zeroCrossingFrequency(note({{0xE0, 0x7F, 0x7F}}, "bent"), from, to, kRillet.rate),
                440.0 * std::exp2(2.0 / 12.0), 1.0);
    // The wheel (patch 2) and CC 77 (the wobble's amount) bring in the wobble: the level
    // swells and falls with MG 1, one cycle a beat (the phrase runs at 60 BPM).
    auto swing = [&](const std::vector<float>& x) {
        std::vector<double> windows;
        for (size_t at = from; at + 960 <= to; at += 960)
            windows.push_back(rmsOf(x, at, at + 960));
        const auto [low, high] = std::minmax_element(windows.begin(), windows.end());
        return *high / std::max(*low, 1e-9);
    };
    EXPECT_LT(swing(plain), 1.2);
    EXPECT_GT(swing(note({{0xB0, 1, 127}}, "wheel")), 2.0);
    EXPECT_GT(swing(note({{0xB0, 77, 127}}, "wobble")), 2.0);
    // The damper holds the note past its note-off.
    const std::vector<float> held = note({{0xB0, 64, 127}}, "held");
    const size_t after = kRillet.frameOf(kNoteOffMs + 150);
    EXPECT_GT(rmsOf(held, after, after + 4800), 0.5 * level);
    EXPECT_LT(rmsOf(plain, after, after + 4800), 0.1 * level);
}

} // namespace
