// Runs the built sorvik-host on the built Yorvin extension: every factory program renders
// a melody and a chord at 48 kHz that sounds, stays finite and within full scale, differs
// from every other program and renders the same again from its saved state; multisounds
// play in tune at low, middle and high keys; a held loop has no click; bend, wheel,
// damper and volume move the sound as a player expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "FamilyHostRenderChecks.h"
#include "HostRenderSupport.h"
#include "MidiBytes.h"
#include "TempDir.h"

namespace {

constexpr int kRate = 48000;
// The timings of the shared checks' note.
using sorvik::testing::kNoteOffMs;
using sorvik::testing::kNoteOnMs;
// Factory programs by their place in the bank.
constexpr int kGrand = 0, kPercussiveOrgan = 9, kFingerBass = 24, kPureSine = 35;

const sorvik::testing::FamilyExtension kYorvin{SORVIK_HOST_PROGRAM, YORVIN_EXTENSIONS_DIR, "Yorvin"};

size_t frameOf(uint32_t ms) {
    return size_t(ms) * kRate / 1000;
}

double frequencyNear(const std::vector<float>& x, size_t start, double f0) {
    return sorvik::testing::frequencyNear(x, start, f0, kRate);
}

using sorvik::testing::rmsOf;

TEST(YorvinHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    sorvik::testing::checkEveryFactoryProgram(
        kYorvin, [](int, const std::vector<float>&) {}, 0.02f);
}

TEST(YorvinHostRender, MultisoundsPlayInTuneAcrossTheKeyboard) {
    sorvik::testing::FamilyNotePlayer player(kYorvin);
    const struct {
        int program;
        uint8_t note;
    } cases[] = {{kGrand, 36},           {kGrand, 60},           {kGrand, 84},      {kPercussiveOrgan, 48},
                 {kPercussiveOrgan, 72}, {kPercussiveOrgan, 96}, {kFingerBass, 28}, {kFingerBass, 40},
                 {kFingerBass, 55},      {kPureSine, 33},        {kPureSine, 69},   {kPureSine, 100}};
    for (const auto& c : cases) {
        const std::vector<float> sound = player.play(c.program, c.note);
        const double expected = 440.0 * std::exp2((c.note - 69) / 12.0);
        const double f = frequencyNear(sound, frameOf(kNoteOnMs + 150), expected);
        EXPECT_NEAR(1200.0 * std::log2(f / expected), 0.0, 3.0)
            << "program " << c.program << " note " << int(c.note) << ": " << f << " Hz";
    }
}

TEST(YorvinHostRender, HeldLoopsPlayWithoutClicks) {
    sorvik::testing::FamilyNotePlayer player(kYorvin);
    // Two seconds of a held sine pass many loop seams: the second difference of a clean
    // sine stays at (2 pi f / rate)^2 of its level; a click would jump far above it.
    const std::vector<float> sound = player.play(kPureSine, 69, {}, 2000);
    const size_t from = frameOf(kNoteOnMs + 300), to = frameOf(kNoteOnMs + 1900);
    double peak = 0.0, curvature = 0.0;
    for (size_t i = from; i < to; ++i) {
        peak = std::max(peak, std::fabs(double(sound[i])));
        curvature =
            std::max(curvature, std::fabs(double(sound[i + 1]) - 2.0 * sound[i] + double(sound[i - 1])));
    }
    ASSERT_GT(peak, 0.05);
    const double clean = std::pow(2.0 * std::numbers::pi * 440.0 / kRate, 2.0);
    EXPECT_LT(curvature / peak, 2.0 * clean);
}

TEST(YorvinHostRender, BendWheelDamperAndVolumeMoveTheSound) {
    sorvik::testing::FamilyNotePlayer player(kYorvin);
    const size_t from = frameOf(kNoteOnMs + 200), to = frameOf(kNoteOffMs);
    const std::vector<float> plain = player.play(kPureSine, 69);

    // Bend up by the bend range (two semitones).
    const std::vector<float> bent = player.play(kPureSine, 69, {{0xE0, 0x7F, 0x7F}});
    const double up = 440.0 * std::exp2(2.0 / 12.0);
    EXPECT_NEAR(frequencyNear(bent, from, up), up, 0.5);

    // The wheel brings in vibrato: the pitch of short windows moves.
    auto spread = [&](const std::vector<float>& x) {
        double lo = 1e9, hi = 0.0;
        for (size_t at = from; at + 2048 < to; at += 1024) {
            int crossings = 0;
            for (size_t i = at + 1; i < at + 2048; ++i)
                crossings += x[i - 1] < 0.0f && x[i] >= 0.0f;
            lo = std::min(lo, double(crossings));
            hi = std::max(hi, double(crossings));
        }
        return hi - lo;
    };
    const std::vector<float> wheel = player.play(kPureSine, 69, {{0xB0, 1, 127}});
    EXPECT_LE(spread(plain), 1.0);
    EXPECT_GE(spread(wheel), 1.0);

    // The damper holds the note past its note-off; without it the release ends it.
    const std::vector<float> held = player.play(kPureSine, 69, {{0xB0, 64, 127}});
    const size_t after = frameOf(kNoteOffMs + 900), end = frameOf(kNoteOffMs + 1100);
    EXPECT_GT(rmsOf(held, after, end), 10.0 * rmsOf(plain, after, end) + 1e-4);

    // Volume (CC 7) lowers the level.
    const std::vector<float> quiet = player.play(kPureSine, 69, {{0xB0, 7, 40}});
    EXPECT_LT(rmsOf(quiet, from, to), 0.5 * rmsOf(plain, from, to));
}

// CC 74 turns effect slot 1's second edit: the host hears from the instrument which programs
// give it no brightness to reach (their own effect in slot 1, or a sound below the
// equaliser's high shelf); every program keeps the wheel.
TEST(YorvinHostRenderControllers, TheProgramsSayWhereCc74HasNoBrightnessToReach) {
    const std::set<std::string> unheard = sorvik::testing::programsNotHearing(kYorvin, 74);
    const struct {
        const char* program;
        bool heard;
    } cases[] = {
        {"Piano: Concert Grand", true},     // the equaliser in slot 1
        {"EPiano: FM Bell Keys", false},    // chorus and delay in both slots
        {"EPiano: Phased Pad Keys", false}, // reverb in slot 1
        {"Organ: Percussive", false},       // the equaliser on a drawbar organ
        {"Lead: Pure Sine", false},         // the equaliser on a sine
    };
    for (const auto& c : cases)
        EXPECT_EQ(!unheard.contains(c.program), c.heard) << c.program;
    EXPECT_TRUE(sorvik::testing::programsNotHearing(kYorvin, 1).empty());
}

// A sustain pedal and CC 7 at the first frame act through a selected program and a restored state.
TEST(YorvinHostRenderControllers, ControllersAtTheFirstFrameSurviveTheProgramLoad) {
    const sorvik::testing::FamilyExtension extension{SORVIK_HOST_PROGRAM, YORVIN_EXTENSIONS_DIR, "Yorvin"};
    sorvik::testing::checkControllersAtTheFirstFrame(extension, "0:5");
}

// The programs that once compressed their notes start cleanly and answer velocity.
TEST(YorvinHostRenderNoteStarts, NotesStartCleanlyAndFollowVelocity) {
    const sorvik::testing::FamilyExtension extension{SORVIK_HOST_PROGRAM, YORVIN_EXTENSIONS_DIR, "Yorvin"};
    sorvik::testing::checkCleanStartAndVelocity(extension, "0:2");
    sorvik::testing::checkCleanStartAndVelocity(extension, "0:11");
    sorvik::testing::checkCleanStartAndVelocity(extension, "0:25");
    sorvik::testing::checkCleanStartAndVelocity(extension, "0:27");
    sorvik::testing::checkCleanStartAndVelocity(extension, "0:32");
}

} // namespace
