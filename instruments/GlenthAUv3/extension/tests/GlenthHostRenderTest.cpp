// Runs the built sorvik-host on the built Glenth extension: every factory program renders
// a melody and a chord at 48 kHz that sounds, stays finite and within full scale, differs
// from every other program and renders the same again from its saved state; multisounds
// play in tune at low, middle and high keys; a held loop has no click; bend, wheel,
// damper, volume and the drive knob move the sound as a player expects.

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
constexpr int kGrand = 0, kChurchOrgan = 9, kFingerBass = 21, kWhistle = 28, kHarpsichord = 6, kSitar = 36;

const sorvik::testing::FamilyExtension kGlenth{SORVIK_HOST_PROGRAM, GLENTH_EXTENSIONS_DIR, "Glenth"};

size_t frameOf(uint32_t ms) {
    return size_t(ms) * kRate / 1000;
}

double frequencyNear(const std::vector<float>& x, size_t start, double f0) {
    return sorvik::testing::frequencyNear(x, start, f0, kRate);
}

// Amplitude of the component at f over 8192 frames from `start`.
double componentLevel(const std::vector<float>& x, size_t start, double f) {
    const size_t n = 8192;
    if (x.size() < start + n)
        return 0.0;
    std::complex<double> sum;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
        sum += double(x[start + i]) * w * std::polar(1.0, -2.0 * std::numbers::pi * f * double(i) / kRate);
    }
    return 4.0 * std::abs(sum) / double(n);
}

using sorvik::testing::rmsOf;

TEST(GlenthHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    sorvik::testing::checkEveryFactoryProgram(
        kGlenth, [](int, const std::vector<float>&) {}, 0.02f);
}

TEST(GlenthHostRender, MultisoundsPlayInTuneAcrossTheKeyboard) {
    sorvik::testing::FamilyNotePlayer player(kGlenth);
    const struct {
        int program;
        uint8_t note;
        int transpose;
    } cases[] = {{kGrand, 36, 0},       {kGrand, 60, 0},       {kGrand, 84, 0},       {kChurchOrgan, 48, 0},
                 {kChurchOrgan, 72, 0}, {kChurchOrgan, 96, 0}, {kFingerBass, 28, 0},  {kFingerBass, 40, 0},
                 {kFingerBass, 55, 0},  {kHarpsichord, 45, 0}, {kHarpsichord, 64, 0}, {kSitar, 57, 0},
                 {kWhistle, 45, 12},    {kWhistle, 69, 12},    {kWhistle, 96, 12}};
    for (const auto& c : cases) {
        const std::vector<float> sound = player.play(c.program, c.note);
        const double expected = 440.0 * std::exp2((c.note + c.transpose - 69) / 12.0);
        const double f = frequencyNear(sound, frameOf(kNoteOnMs + 150), expected);
        EXPECT_NEAR(1200.0 * std::log2(f / expected), 0.0, 3.0)
            << "program " << c.program << " note " << int(c.note) << ": " << f << " Hz";
    }
}

TEST(GlenthHostRender, HeldLoopsPlayWithoutClicks) {
    sorvik::testing::FamilyNotePlayer player(kGlenth);
    // Two seconds of a held sine pass many loop seams: the second difference of a clean
    // sine stays at (2 pi f / rate)^2 of its level; a click would jump far above it.
    const std::vector<float> sound = player.play(kWhistle, 57, {}, 2000);
    const size_t from = frameOf(kNoteOnMs + 300), to = frameOf(kNoteOnMs + 1900);
    double peak = 0.0, curvature = 0.0;
    for (size_t i = from; i < to; ++i) {
        peak = std::max(peak, std::fabs(double(sound[i])));
        curvature =
            std::max(curvature, std::fabs(double(sound[i + 1]) - 2.0 * sound[i] + double(sound[i - 1])));
    }
    ASSERT_GT(peak, 0.05);
    const double clean = std::pow(2.0 * std::numbers::pi * 440.0 / kRate, 2.0); // key 57 + 12
    EXPECT_LT(curvature / peak, 2.0 * clean);
}

TEST(GlenthHostRender, BendWheelDamperAndVolumeMoveTheSound) {
    sorvik::testing::FamilyNotePlayer player(kGlenth);
    const size_t from = frameOf(kNoteOnMs + 200), to = frameOf(kNoteOffMs);
    const std::vector<float> plain = player.play(kWhistle, 69);

    // Bend up by the bend range (two semitones).
    const std::vector<float> bent = player.play(kWhistle, 69, {{0xE0, 0x7F, 0x7F}});
    const double up = 880.0 * std::exp2(2.0 / 12.0); // key 69 + 12, bent up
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
    const std::vector<float> wheel = player.play(kWhistle, 69, {{0xB0, 1, 127}});
    EXPECT_LE(spread(plain), 1.0);
    EXPECT_GE(spread(wheel), 1.0);

    // The damper holds the note past its note-off; without it the release ends it.
    const std::vector<float> held = player.play(kWhistle, 69, {{0xB0, 64, 127}});
    const size_t after = frameOf(kNoteOffMs + 900), end = frameOf(kNoteOffMs + 1100);
    EXPECT_GT(rmsOf(held, after, end), 10.0 * rmsOf(plain, after, end) + 1e-4);

    // Volume (CC 7) lowers the level.
    const std::vector<float> quiet = player.play(kWhistle, 69, {{0xB0, 7, 40}});
    EXPECT_LT(rmsOf(quiet, from, to), 0.5 * rmsOf(plain, from, to));
}

// CC 74 turns effect slot 1's second edit: the host hears from the instrument which programs
// give it no brightness to reach (their own effect in slot 1, or a sound below the
// equaliser's high shelf); every program keeps the wheel.
TEST(GlenthHostRender, TheProgramsSayWhereCc74HasNoBrightnessToReach) {
    const std::set<std::string> unheard = sorvik::testing::programsNotHearing(kGlenth, 74);
    const struct {
        const char* program;
        bool heard;
    } cases[] = {
        {"Key: Grand Piano", true},   // the equaliser in slot 1
        {"Key: Harpsichord", true},   // its reverb in slot 2
        {"Key: Tine E.Piano", false}, // chorus and reverb in both slots
        {"BL: Fuzz Lead", false},     // distortion in slot 1
        {"BL: Whistle Lead", false},  // the equaliser on a sine
        {"BL: Finger Bass", false},   // the equaliser on a bass
    };
    for (const auto& c : cases)
        EXPECT_EQ(!unheard.contains(c.program), c.heard) << c.program;
    EXPECT_TRUE(sorvik::testing::programsNotHearing(kGlenth, 1).empty());
}

TEST(GlenthHostRender, TheDriveKnobClipsTheSampleIntoOddHarmonics) {
    sorvik::testing::FamilyNotePlayer player(kGlenth);
    const size_t at = frameOf(kNoteOnMs + 200);
    // A sine at 440 Hz (key 57, an octave up); CC 71 turns the drive up to 4 before the clip.
    const std::vector<float> clean = player.play(kWhistle, 57);
    const std::vector<float> driven = player.play(kWhistle, 57, {{0xB0, 71, 127}});
    auto third = [&](const std::vector<float>& x) {
        return componentLevel(x, at, 1320.0) / componentLevel(x, at, 440.0);
    };
    EXPECT_LT(third(clean), 0.01);
    EXPECT_GT(third(driven), 0.15);
}

// The programs that once compressed their notes start cleanly and answer velocity.
TEST(GlenthHostRenderNoteStarts, NotesStartCleanlyAndFollowVelocity) {
    const sorvik::testing::FamilyExtension extension{SORVIK_HOST_PROGRAM, GLENTH_EXTENSIONS_DIR, "Glenth"};
    sorvik::testing::checkCleanStartAndVelocity(extension, "0:2");
    sorvik::testing::checkCleanStartAndVelocity(extension, "0:18");
    sorvik::testing::checkCleanStartAndVelocity(extension, "0:22");
    sorvik::testing::checkCleanStartAndVelocity(extension, "0:24");
}

} // namespace
