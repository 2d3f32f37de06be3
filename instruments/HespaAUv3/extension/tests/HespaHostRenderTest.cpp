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
// The timings of the shared checks' note.
using sorvik::testing::kNoteOffMs;
using sorvik::testing::kNoteOnMs;
constexpr int kBasicPrograms = 6; // the last six: LPF12, LPF24, HPF, BPF, SR4, VQ40

using sorvik::testing::familyProgram;
using sorvik::testing::quoted;

const sorvik::testing::FamilyExtension kHespa{SORVIK_HOST_PROGRAM, HESPA_EXTENSIONS_DIR, "Hespa"};

int runHost(const TempDir& folder, const std::string& arguments, std::string& output) {
    return sorvik::testing::runHost(SORVIK_HOST_PROGRAM, HESPA_EXTENSIONS_DIR, folder / "log.txt", arguments,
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

int factoryProgramCount() {
    return sorvik::testing::familyProgramCount(HESPA_EXTENSIONS_DIR, "Hespa");
}

double zeroCrossingFrequency(const std::vector<float>& x, size_t begin, size_t end) {
    return sorvik::testing::zeroCrossingFrequency(x, begin, end, kRate);
}

size_t frameOf(uint32_t ms) {
    return size_t(ms) * kRate / 1000;
}

TEST(HespaHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    const int programs = factoryProgramCount();
    sorvik::testing::checkEveryFactoryProgram(kHespa, [&](int program, const std::vector<float>& sound) {
        if (program < programs - kBasicPrograms)
            return;
        const double measured = zeroCrossingFrequency(sound, frameOf(kNoteOnMs + 200), frameOf(kNoteOffMs));
        EXPECT_NEAR(measured, 440.0, 1.0) << "filter type " << program - (programs - kBasicPrograms);
    });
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
