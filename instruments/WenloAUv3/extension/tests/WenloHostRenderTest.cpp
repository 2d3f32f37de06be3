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
// The timings of the shared checks' note.
using sorvik::testing::kEndMs;
using sorvik::testing::kNoteOffMs;
using sorvik::testing::kNoteOnMs;

using sorvik::testing::familyProgram;
using sorvik::testing::quoted;

const sorvik::testing::FamilyExtension kWenlo{SORVIK_HOST_PROGRAM, WENLO_EXTENSIONS_DIR, "Wenlo"};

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

using sorvik::testing::rmsOf;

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
    return sorvik::testing::componentAt(x, start, n, f, kRate);
}

double frequencyNear(const std::vector<float>& x, size_t start, double f0) {
    return sorvik::testing::frequencyNear(x, start, f0, kRate);
}

TEST(WenloHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    sorvik::testing::checkEveryFactoryProgram(
        kWenlo, [](int, const std::vector<float>&) {}, 0.05f);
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
    EXPECT_GT(rmsOf(plain, from, to), 0.02);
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
    EXPECT_GT(rmsOf(held, after, end), 0.5 * rmsOf(plain, from, to));
    EXPECT_LT(rmsOf(plain, after, end), 0.01 * rmsOf(plain, from, to));
    // Volume and expression lower the level; CC 74 closes the filter.
    for (uint8_t cc : {7, 11}) {
        const std::vector<float> soft = play({{0xB0, cc, 30}}, "soft");
        EXPECT_LT(rmsOf(soft, from, to), 0.5 * rmsOf(plain, from, to)) << int(cc);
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
