// Runs the built sorvik-host on the built Dallow extension: every factory program renders a
// melody and a chord at 48 kHz that sounds, stays finite and within full scale, differs
// from every other program, and renders the same again from its saved state; the organ
// plays note 69 at 440 Hz and follows bend, the cutoff controller, the sustain pedal and
// the wheel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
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
using sorvik::testing::kNoteOffMs;
using sorvik::testing::kNoteOnMs;
constexpr int kOrganProgram = 6;  // "Drawbar Organ"
constexpr int kFluteProgram = 26; // "Solo Flute", vibrato on the wheel

using sorvik::testing::familyProgram;
using sorvik::testing::quoted;

const sorvik::testing::FamilyExtension kDallow{SORVIK_HOST_PROGRAM, DALLOW_EXTENSIONS_DIR, "Dallow"};

int runHost(const TempDir& folder, const std::string& arguments, std::string& output) {
    return sorvik::testing::runHost(SORVIK_HOST_PROGRAM, DALLOW_EXTENSIONS_DIR, folder / "log.txt", arguments,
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

double frequencyNear(const std::vector<float>& x, size_t start, double f0, size_t n = 8192) {
    return sorvik::testing::frequencyNear(x, start, f0, kRate, n);
}

using sorvik::testing::rmsOf;

TEST(DallowHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    sorvik::testing::checkEveryFactoryProgram(
        kDallow, [](int, const std::vector<float>&) {}, 0.05f);
}

// The controllers a player reaches for, on the organ: its multisound plays note 69 at
// 440 Hz, bend raises it by the bend range, CC 74 closes the filter, the sustain pedal
// holds the note past its release; on the flute the wheel brings in vibrato.
TEST(DallowHostRender, OrganPitchBendCutoffSustainAndWheel) {
    TempDir folder;
    auto midiWith = [&](std::vector<std::vector<uint8_t>> before, uint8_t note, const char* name) {
        host::test::MidiTrack track;
        track.tempo(0, 1000000);
        uint32_t at = kNoteOnMs / 2;
        for (const auto& e : before) {
            track.event(at, {e[0], e[1], e[2]});
            at = 0;
        }
        track.event(kNoteOnMs / 2, {0x90, note, 100});
        track.event(kNoteOffMs - kNoteOnMs, {0x80, note, 0});
        track.end(1500);
        const std::string path = (folder / name);
        host::test::writeFile(path, host::test::midiFile(0, kDivision, {track}));
        return path;
    };
    auto render = [&](int program, const std::string& midi, const char* name) {
        const std::string out = (folder / name);
        std::string output;
        EXPECT_EQ(runHost(folder,
                          "render Dallow --midi " + quoted(midi) + " --rate " + std::to_string(kRate) +
                              " --program " + familyProgram(program) + " --out " + quoted(out),
                          output),
                  0)
            << output;
        return readLeft(out);
    };
    const size_t from = frameOf(kNoteOnMs + 200), to = frameOf(kNoteOffMs);
    const std::vector<float> plain = render(kOrganProgram, midiWith({}, 69, "plain.mid"), "plain.wav");
    EXPECT_NEAR(frequencyNear(plain, from, 440.0), 440.0, 0.5);

    const std::vector<float> bent =
        render(kOrganProgram, midiWith({{0xE0, 0x7F, 0x7F}}, 69, "bent.mid"), "bent.wav");
    const double up = 440.0 * std::exp2(2.0 / 12.0);
    EXPECT_NEAR(frequencyNear(bent, from, up), up, 0.5);

    const std::vector<float> open =
        render(kOrganProgram, midiWith({{0xB0, 74, 127}}, 69, "open.mid"), "open.wav");
    const std::vector<float> closed =
        render(kOrganProgram, midiWith({{0xB0, 74, 10}}, 69, "closed.mid"), "closed.wav");
    EXPECT_LT(rmsOf(closed, from, to), 0.5 * rmsOf(open, from, to));

    // After the note off: silent without the pedal, still sounding with it.
    const size_t after = frameOf(kNoteOffMs + 600), later = frameOf(kNoteOffMs + 900);
    const std::vector<float> held =
        render(kOrganProgram, midiWith({{0xB0, 64, 127}}, 69, "held.mid"), "held.wav");
    EXPECT_LT(rmsOf(plain, after, later), 0.01 * rmsOf(plain, from, to));
    EXPECT_GT(rmsOf(held, after, later), 0.5 * rmsOf(held, from, to));

    // Vibrato: the wheel moves the pitch of note 69 about 440 Hz.
    const std::vector<float> still =
        render(kFluteProgram, midiWith({{0xB0, 1, 0}}, 69, "still.mid"), "still.wav");
    const std::vector<float> wobble =
        render(kFluteProgram, midiWith({{0xB0, 1, 127}}, 69, "wobble.mid"), "wobble.wav");
    // The pitch measured over short windows swings far wider with the wheel up.
    auto spread = [&](const std::vector<float>& x) {
        double lo = 1e9, hi = 0.0;
        for (size_t at = frameOf(kNoteOnMs + 300); at + 2 * 2048 < frameOf(kNoteOffMs); at += 512) {
            const double f = frequencyNear(x, at, 440.0, 2048);
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
        return 1200.0 * std::log2(hi / lo);
    };
    EXPECT_GT(spread(wobble), 3.0 * spread(still) + 10.0);
}

} // namespace
