// Runs the built sorvik-host on the built Hespa extension: every factory program renders a
// melody and a chord at 48 kHz that sounds, stays finite and within full scale, differs
// from every other program, and renders the same again from its saved state; the basic
// programs, one per filter type, play note 69 at 440 Hz.

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "FamilyHostRenderChecks.h"
#include "HostRenderSupport.h"
#include "MidiBytes.h"
#include "TempDir.h"
#include "host/ExtensionLoader.h"

namespace {

constexpr int kRate = 48000;
constexpr uint16_t kDivision = 1000; // one tick a millisecond at one quarter a second
constexpr uint32_t kNoteOnMs = 100, kNoteOffMs = 1100, kChordOnMs = 1300, kChordOffMs = 2300, kEndMs = 2800;
constexpr uint8_t kChord[] = {48, 60, 64, 67};
constexpr int kBasicPrograms = 6; // the last six: LPF12, LPF24, HPF, BPF, SR4, VQ40

using sorvik::testing::familyProgram;
using sorvik::testing::quoted;

int runHost(const TempDir& folder, const std::string& arguments, std::string& output) {
    return sorvik::testing::runHost(SORVIK_HOST_PROGRAM, HESPA_EXTENSIONS_DIR, folder / "log.txt", arguments, output);
}

std::vector<float> readLeft(const std::string& path) {
    int rate = 0;
    std::vector<float> left = sorvik::testing::readLeft(path, &rate);
    if (!left.empty()) {
        EXPECT_EQ(rate, kRate);
    }
    return left;
}

int factoryProgramCount() {
    return sorvik::testing::familyProgramCount(HESPA_EXTENSIONS_DIR, "Hespa");
}

double zeroCrossingFrequency(const std::vector<float>& x, size_t begin, size_t end) {
    return sorvik::testing::zeroCrossingFrequency(x, begin, end, kRate);
}

std::vector<uint8_t> song() {
    return sorvik::testing::noteThenChord(kNoteOnMs, kNoteOffMs, kChordOnMs, kChordOffMs, kEndMs,
                                         {std::begin(kChord), std::end(kChord)});
}

size_t frameOf(uint32_t ms) {
    return size_t(ms) * kRate / 1000;
}

TEST(HespaHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    const int programs = factoryProgramCount();
    ASSERT_GE(programs, 32);
    TempDir folder;
    const std::string midi = (folder / "song.mid");
    host::test::writeFile(midi, song());

    std::vector<std::vector<float>> sounds;
    for (int program = 0; program < programs; ++program) {
        SCOPED_TRACE(testing::Message() << "program " << program);
        const std::string first = (folder / "first.wav");
        const std::string again = (folder / "again.wav");
        const std::string state = (folder / "state.json");
        const std::string common = "render Hespa --midi " + quoted(midi) + " --rate " + std::to_string(kRate);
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
        EXPECT_GT(peak, 0.01f);
        EXPECT_LE(peak, 1.0f);

        const std::vector<float> restored = readLeft(again);
        ASSERT_EQ(restored.size(), sound.size());
        float difference = 0.0f;
        for (size_t i = 0; i < sound.size(); ++i)
            difference = std::max(difference, std::fabs(sound[i] - restored[i]));
        EXPECT_LT(difference, 1.0e-5f);

        if (program >= programs - kBasicPrograms) {
            const double measured =
                zeroCrossingFrequency(sound, frameOf(kNoteOnMs + 200), frameOf(kNoteOffMs));
            EXPECT_NEAR(measured, 440.0, 1.0) << "filter type " << program - (programs - kBasicPrograms);
        }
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

// The controllers a player reaches for: CC 74 closes the filter through the macro layer,
// pitch bend raises the basic saw by the bend range (two semitones).
TEST(HespaHostRender, CutoffControllerAndPitchBendMoveTheSound) {
    const int programs = factoryProgramCount();
    ASSERT_GE(programs, kBasicPrograms);
    const std::string program = familyProgram(programs - kBasicPrograms); // LPF12 saw
    TempDir folder;
    auto midiWith = [&](std::initializer_list<uint8_t> before, const char* name) {
        host::test::MidiTrack track;
        track.tempo(0, 1000000);
        // After the program selection and its fade, before the note.
        track.event(kNoteOnMs / 2, before);
        track.event(kNoteOnMs / 2, {0x90, 69, 100});
        track.event(kNoteOffMs - kNoteOnMs, {0x80, 69, 0});
        track.end(200);
        const std::string path = (folder / name);
        host::test::writeFile(path, host::test::midiFile(0, kDivision, {track}));
        return path;
    };
    auto render = [&](const std::string& midi, const char* name) {
        const std::string out = (folder / name);
        std::string output;
        EXPECT_EQ(runHost(folder,
                          "render Hespa --midi " + quoted(midi) + " --rate " + std::to_string(kRate) +
                              " --program " + program + " --out " + quoted(out),
                          output),
                  0)
            << output;
        return readLeft(out);
    };
    auto rms = [](const std::vector<float>& x, size_t from, size_t to) {
        double sum = 0.0;
        for (size_t i = from; i < to && i < x.size(); ++i)
            sum += double(x[i]) * double(x[i]);
        return std::sqrt(sum / double(to - from));
    };
    const std::vector<float> open = render(midiWith({0xB0, 74, 127}, "open.mid"), "open.wav");
    const std::vector<float> closed = render(midiWith({0xB0, 74, 10}, "closed.mid"), "closed.wav");
    const std::vector<float> bent = render(midiWith({0xE0, 0x7F, 0x7F}, "bent.mid"), "bent.wav");
    const size_t from = frameOf(kNoteOnMs + 200), to = frameOf(kNoteOffMs);
    EXPECT_LT(rms(closed, from, to), 0.5 * rms(open, from, to));
    EXPECT_NEAR(zeroCrossingFrequency(bent, from, to), 440.0 * std::exp2(2.0 / 12.0), 1.0);
}

// A sustain pedal and CC 7 at the first frame act through a selected program and a restored state.
TEST(HespaHostRenderControllers, ControllersAtTheFirstFrameSurviveTheProgramLoad) {
    const sorvik::testing::FamilyExtension extension{SORVIK_HOST_PROGRAM, HESPA_EXTENSIONS_DIR, "Hespa"};
    sorvik::testing::checkControllersAtTheFirstFrame(extension, "0:5");
}

} // namespace
