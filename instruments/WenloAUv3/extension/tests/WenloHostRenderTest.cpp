// Runs the built sorvik-host on the built Wenlo extension: every factory program renders a
// melody and a chord at 48 kHz that sounds, stays finite and within full scale, differs
// from every other program, and renders the same again from its saved state; then the
// Init program (one VPM pair) is played as a musician would: pitch bend, mod wheel,
// sustain pedal, volume, cutoff and the VPM depth and harmonic controllers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "FamilyHostRenderChecks.h"
#include "HostRenderSupport.h"
#include "MidiBytes.h"
#include "TempDir.h"

namespace {

constexpr int kRate = 48000;
constexpr uint16_t kDivision = 1000; // one tick a millisecond at one quarter a second
constexpr uint32_t kNoteOnMs = 100, kNoteOffMs = 1100, kChordOnMs = 1300, kChordOffMs = 2300, kEndMs = 2800;
constexpr uint8_t kChord[] = {48, 60, 64, 67};

using sorvik::testing::familyProgram;
using sorvik::testing::quoted;

int runHost(const TempDir& folder, const std::string& arguments, std::string& output) {
    return sorvik::testing::runHost(SORVIK_HOST_PROGRAM, WENLO_EXTENSIONS_DIR, folder / "log.txt", arguments,
                                    output);
}

std::vector<float> readLeft(const std::string& path) {
    int rate = 0;
    std::vector<float> left = sorvik::testing::readLeft(path, &rate);
    if (!left.empty()) {
        EXPECT_EQ(rate, kRate);
    }
    return left;
}

size_t frameOf(uint32_t ms) {
    return size_t(ms) * kRate / 1000;
}

double rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0.0;
    to = std::min(to, x.size());
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * double(x[i]);
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// The level without the offset (a VPM pair at harmonic 1 has one, which a low-pass keeps).
double acRms(const std::vector<float>& x, size_t from, size_t to) {
    double mean = 0.0;
    to = std::min(to, x.size());
    for (size_t i = from; i < to; ++i)
        mean += double(x[i]);
    mean /= double(std::max<size_t>(to - from, 1));
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double(x[i]) - mean) * (double(x[i]) - mean);
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Brightness: the level of the signal's first difference over its own level (a sine at
// 440 Hz gives 0.058; overtones raise it).
double brightness(const std::vector<float>& x, size_t from, size_t to) {
    double d = 0.0, s = 0.0;
    for (size_t i = std::max<size_t>(from, 1); i < to && i < x.size(); ++i) {
        d += double(x[i] - x[i - 1]) * double(x[i] - x[i - 1]);
        s += double(x[i]) * double(x[i]);
    }
    return s > 0.0 ? std::sqrt(d / s) : 0.0;
}

std::complex<double> component(const std::vector<float>& x, size_t start, size_t n, double f) {
    std::complex<double> sum;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
        sum += double(x[start + i]) * w *
               std::polar(1.0, -2.0 * std::numbers::pi * f * double(start + i) / kRate);
    }
    return sum;
}

// Frequency near f0 from the phase advance of its component between two windows.
double frequencyNear(const std::vector<float>& x, size_t start, double f0) {
    const size_t n = 8192;
    if (x.size() < start + 2 * n)
        return 0.0;
    const double advance = std::arg(component(x, start + n, n, f0) / component(x, start, n, f0));
    return f0 + advance * kRate / (2.0 * std::numbers::pi * double(n));
}

TEST(WenloHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    const int programs = sorvik::testing::familyProgramCount(WENLO_EXTENSIONS_DIR, "Wenlo");
    ASSERT_GE(programs, 32);
    TempDir folder;
    const std::string midi = (folder / "song.mid");
    host::test::writeFile(midi,
                          sorvik::testing::noteThenChord(kNoteOnMs, kNoteOffMs, kChordOnMs, kChordOffMs,
                                                         kEndMs, {std::begin(kChord), std::end(kChord)}));

    std::vector<std::vector<float>> sounds;
    for (int program = 0; program < programs; ++program) {
        SCOPED_TRACE(testing::Message() << "program " << program);
        const std::string first = (folder / "first.wav");
        const std::string again = (folder / "again.wav");
        const std::string state = (folder / "state.json");
        const std::string common = "render Wenlo --midi " + quoted(midi) + " --rate " + std::to_string(kRate);
        std::string output;
        ASSERT_EQ(runHost(folder,
                          common + " --out " + quoted(first) + " --program " + familyProgram(program) +
                              " --save-state " + quoted(state),
                          output),
                  0)
            << output;
        ASSERT_EQ(runHost(folder, common + " --out " + quoted(again) + " --state " + quoted(state), output),
                  0)
            << output;

        const std::vector<float> sound = readLeft(first);
        ASSERT_GT(sound.size(), frameOf(kEndMs));
        float peak = 0.0f;
        for (float v : sound) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);

        const std::vector<float> restored = readLeft(again);
        ASSERT_EQ(restored.size(), sound.size());
        float difference = 0.0f;
        for (size_t i = 0; i < sound.size(); ++i)
            difference = std::max(difference, std::fabs(sound[i] - restored[i]));
        EXPECT_LT(difference, 1.0e-5f);
        sounds.push_back(sound);
    }
    // No two programs sound the same.
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b) {
            double diff = 0.0, energy = 0.0;
            const size_t n = std::min(sounds[a].size(), sounds[b].size());
            for (size_t i = 0; i < n; ++i) {
                diff += std::fabs(double(sounds[a][i]) - double(sounds[b][i]));
                energy += std::fabs(double(sounds[a][i])) + std::fabs(double(sounds[b][i]));
            }
            EXPECT_GT(diff, 0.05 * energy) << "programs " << a << " and " << b;
        }
}

// Note 69 of the Init program after the given messages (sent after the program's fade),
// released at kNoteOffMs, rendered to kEndMs.
class WenloPlayed : public testing::Test {
protected:
    std::vector<float> play(std::initializer_list<std::initializer_list<uint8_t>> before, const char* name) {
        host::test::MidiTrack track;
        track.tempo(0, 1000000);
        uint32_t at = 0;
        for (const auto& message : before) {
            track.event(at == 0 ? kNoteOnMs / 2 : 0, message);
            at = kNoteOnMs / 2;
        }
        track.event(kNoteOnMs - at, {0x90, 69, 100});
        track.event(kNoteOffMs - kNoteOnMs, {0x80, 69, 0});
        track.end(kEndMs - kNoteOffMs);
        const std::string midi = (folder / (std::string(name) + ".mid"));
        host::test::writeFile(midi, host::test::midiFile(0, kDivision, {track}));
        const std::string out = (folder / (std::string(name) + ".wav"));
        std::string output;
        EXPECT_EQ(runHost(folder,
                          "render Wenlo --midi " + quoted(midi) + " --rate " + std::to_string(kRate) +
                              " --program 0:0 --out " + quoted(out),
                          output),
                  0)
            << output;
        return readLeft(out);
    }
    TempDir folder;
    const size_t from = frameOf(kNoteOnMs + 300);
    const size_t to = frameOf(kNoteOffMs);
};

TEST_F(WenloPlayed, InitIsOneVpmPairInTuneAndTheBenderMovesIt) {
    const std::vector<float> plain = play({}, "plain");
    EXPECT_GT(rms(plain, from, to), 0.02);
    EXPECT_NEAR(frequencyNear(plain, from, 440.0), 440.0, 0.5);
    // The pair's modulator at harmonic 1 fills the second harmonic.
    EXPECT_GT(std::abs(component(plain, from, 8192, 880.0)),
              0.1 * std::abs(component(plain, from, 8192, 440.0)));
    const std::vector<float> bent = play({{0xE0, 0x7F, 0x7F}}, "bent");
    const double up = 440.0 * std::exp2(2.0 / 12.0);
    EXPECT_NEAR(frequencyNear(bent, from, up), up, 0.5);
}

// The VPM controllers: depth (CC 16) from none to full, and harmonic 2 (CC 18), which
// leaves only odd harmonics.
TEST_F(WenloPlayed, DepthAndHarmonicControllersShapeTheSpectrum) {
    const std::vector<float> none = play({{0xB0, 16, 0}}, "none");
    const std::vector<float> deep = play({{0xB0, 16, 60}}, "deep");
    const std::vector<float> odd = play({{0xB0, 18, 11}}, "odd");
    EXPECT_LT(brightness(none, from, to), 0.07);
    EXPECT_GT(brightness(deep, from, to), 2.0 * brightness(none, from, to));
    const double fundamental = std::abs(component(odd, from, 8192, 440.0));
    EXPECT_LT(std::abs(component(odd, from, 8192, 880.0)), 0.02 * fundamental);
    EXPECT_GT(std::abs(component(odd, from, 8192, 1320.0)), 0.1 * fundamental);
}

TEST_F(WenloPlayed, WheelPedalVolumeAndCutoffControllersMoveTheSound) {
    const std::vector<float> plain = play({}, "plain");
    // The wheel adds vibrato and the first pair's depth: brighter.
    const std::vector<float> wheel = play({{0xB0, 1, 127}}, "wheel");
    EXPECT_GT(brightness(wheel, from, to), 1.5 * brightness(plain, from, to));
    // The damper holds the note past its release.
    const std::vector<float> held = play({{0xB0, 64, 127}}, "held");
    const size_t after = frameOf(kNoteOffMs + 500), end = frameOf(kEndMs);
    EXPECT_GT(rms(held, after, end), 0.5 * rms(plain, from, to));
    EXPECT_LT(rms(plain, after, end), 0.01 * rms(plain, from, to));
    // Volume and expression lower the level; CC 74 closes the filter.
    for (uint8_t cc : {7, 11}) {
        const std::vector<float> soft = play({{0xB0, cc, 30}}, "soft");
        EXPECT_LT(rms(soft, from, to), 0.5 * rms(plain, from, to)) << int(cc);
    }
    const std::vector<float> closed = play({{0xB0, 74, 5}}, "closed");
    EXPECT_LT(acRms(closed, from, to), 0.1 * acRms(plain, from, to));
}

// Init and "Pad: Octave Sub Choir" hold no offset; Init's tail ends in exact silence (the
// pad's hall keeps ringing past the render).
TEST(WenloHostRenderOffset, HeldNotesCarryNoOffset) {
    const sorvik::testing::FamilyExtension wenlo{SORVIK_HOST_PROGRAM, WENLO_EXTENSIONS_DIR, "Wenlo"};
    sorvik::testing::checkNoOffset(wenlo, "0:0", 4000);
    sorvik::testing::checkNoOffset(wenlo, "0:21", 0);
}

} // namespace
