// Runs the built sorvik-host on the built Jaspin extension: every factory program renders a
// note and a chord at 48 kHz that sounds, stays finite and within full scale, differs from
// every other program, and renders the same again from its saved state; the basic programs,
// one per filter type, play note 69 at 440 Hz; the controllers a player reaches for move
// the sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
constexpr int kBasicPrograms = 6; // the last six: LPF12, LPF24, HPF, BPF, SR4, VQ40

using sorvik::testing::familyProgram;
using sorvik::testing::quoted;

const sorvik::testing::FamilyExtension kJaspin{SORVIK_HOST_PROGRAM, JASPIN_EXTENSIONS_DIR, "Jaspin"};

int runHost(const TempDir& folder, const std::string& arguments, std::string& output) {
    return sorvik::testing::runHost(SORVIK_HOST_PROGRAM, JASPIN_EXTENSIONS_DIR, folder / "log.txt", arguments,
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
    return sorvik::testing::familyProgramCount(JASPIN_EXTENSIONS_DIR, "Jaspin");
}

double zeroCrossingFrequency(const std::vector<float>& x, size_t begin, size_t end) {
    return sorvik::testing::zeroCrossingFrequency(x, begin, end, kRate);
}

size_t frameOf(uint32_t ms) {
    return size_t(ms) * kRate / 1000;
}

using sorvik::testing::rmsOf;

TEST(JaspinHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    const int programs = factoryProgramCount();
    // Programs share one loudness, so the plain saws through neighbouring filter types
    // (LPF12 and SR4) differ by their tone alone, a little under 5 %.
    sorvik::testing::checkEveryFactoryProgram(kJaspin, [&](int program, const std::vector<float>& sound) {
        if (program < programs - kBasicPrograms)
            return;
        const double measured = zeroCrossingFrequency(sound, frameOf(kNoteOnMs + 200), frameOf(kNoteOffMs));
        EXPECT_NEAR(measured, 440.0, 1.0) << "filter type " << program - (programs - kBasicPrograms);
    }, 0.01f, 0.04);
}

// The controllers a player reaches for, on the LPF12 basic saw: CC 74 closes the filter,
// CC 7 turns the level down, the bender raises the pitch by the bend range (two semitones),
// the damper (CC 64) holds the note past its note-off, the wheel (CC 1) brings in vibrato.
TEST(JaspinHostRender, PerformanceControllersMoveTheSound) {
    const int programs = factoryProgramCount();
    ASSERT_GE(programs, kBasicPrograms);
    const std::string program = familyProgram(programs - kBasicPrograms);
    TempDir folder;
    auto render = [&](std::initializer_list<uint8_t> before, const char* name) {
        host::test::MidiTrack track;
        track.tempo(0, 1000000);
        // After the program selection and its fade, before the note.
        if (before.size() > 0)
            track.event(kNoteOnMs / 2, before);
        track.event(before.size() > 0 ? kNoteOnMs / 2 : kNoteOnMs, {0x90, 69, 100});
        track.event(kNoteOffMs - kNoteOnMs, {0x80, 69, 0});
        track.end(600);
        const std::string midi = (folder / (std::string(name) + ".mid"));
        host::test::writeFile(midi, host::test::midiFile(0, kDivision, {track}));
        const std::string out = (folder / (std::string(name) + ".wav"));
        std::string output;
        EXPECT_EQ(runHost(folder,
                          "render Jaspin --midi " + quoted(midi) + " --rate " + std::to_string(kRate) +
                              " --program " + program + " --out " + quoted(out),
                          output),
                  0)
            << output;
        return readLeft(out);
    };
    const size_t from = frameOf(kNoteOnMs + 200), to = frameOf(kNoteOffMs);
    const size_t tailFrom = frameOf(kNoteOffMs + 300), tailTo = frameOf(kNoteOffMs + 550);
    const std::vector<float> plain = render({}, "plain");
    const double level = rmsOf(plain, from, to);
    ASSERT_GT(level, 0.01);

    EXPECT_LT(rmsOf(render({0xB0, 74, 5}, "closed"), from, to), 0.5 * level);
    EXPECT_LT(rmsOf(render({0xB0, 7, 20}, "quiet"), from, to), 0.2 * level);
    EXPECT_NEAR(zeroCrossingFrequency(render({0xE0, 0x7F, 0x7F}, "bent"), from, to),
                440.0 * std::exp2(2.0 / 12.0), 1.0);
    EXPECT_LT(rmsOf(plain, tailFrom, tailTo), 0.01 * level);
    EXPECT_GT(rmsOf(render({0xB0, 64, 127}, "held"), tailFrom, tailTo), 0.5 * level);
    // Vibrato: the pitch of successive short windows wanders with the wheel up, not without.
    const std::vector<float> vibrato = render({0xB0, 1, 127}, "wheel");
    auto spread = [&](const std::vector<float>& x) {
        double low = 1e9, high = 0.0;
        for (size_t at = from; at + 4800 <= to; at += 2400) {
            const double f = zeroCrossingFrequency(x, at, at + 4800);
            low = std::min(low, f);
            high = std::max(high, f);
        }
        return high - low;
    };
    EXPECT_LT(spread(plain), 1.0);
    EXPECT_GT(spread(vibrato), 5.0);
}

// The panel's attack knob (CC 73) moves the filter envelope's attack too, which has a row of
// its own: the state saved after turning it renders the same sound again, filter included.
TEST(JaspinHostRender, StateSavedAfterTheSharedAttackKnobRendersWhatWasHeard) {
    TempDir folder;
    auto midiWith = [&](bool turn, const char* name) {
        host::test::MidiTrack track;
        track.tempo(0, 1000000);
        // After the program selection and its fade, before the note.
        if (turn)
            track.event(kNoteOnMs / 2, {0xB0, 73, 40});
        track.event(turn ? kNoteOnMs / 2 : kNoteOnMs, {0x90, 48, 100});
        track.event(kNoteOffMs - kNoteOnMs, {0x80, 48, 0});
        track.end(600);
        const std::string midi = (folder / (std::string(name) + ".mid"));
        host::test::writeFile(midi, host::test::midiFile(0, kDivision, {track}));
        return midi;
    };
    const std::string turned = midiWith(true, "turned");
    const std::string plain = midiWith(false, "plain");
    const std::string rate = " --rate " + std::to_string(kRate);
    const std::string heardWav = (folder / "heard.wav"), againWav = (folder / "again.wav");
    const std::string state = (folder / "state.json");
    std::string output;
    for (int program : {0, 8}) { // a lead and a bass whose filter attack differs from the knob's
        SCOPED_TRACE(testing::Message() << "program " << program);
        ASSERT_EQ(runHost(folder,
                          "render Jaspin --midi " + quoted(turned) + rate + " --program " +
                              familyProgram(program) + " --out " + quoted(heardWav) + " --save-state " +
                              quoted(state),
                          output),
                  0)
            << output;
        ASSERT_EQ(runHost(folder,
                          "render Jaspin --midi " + quoted(plain) + rate + " --state " + quoted(state) +
                              " --out " + quoted(againWav),
                          output),
                  0)
            << output;
        const std::vector<float> heard = readLeft(heardWav), again = readLeft(againWav);
        ASSERT_EQ(heard.size(), again.size());
        float peak = 0.0f, difference = 0.0f;
        for (size_t i = 0; i < heard.size(); ++i) {
            peak = std::max(peak, std::fabs(heard[i]));
            difference = std::max(difference, std::fabs(heard[i] - again[i]));
        }
        EXPECT_GT(peak, 0.01f);
        EXPECT_LT(difference, 1.0e-5f);
    }
}

// A sustain pedal and CC 7 at the first frame act through a selected program and a restored state.
TEST(JaspinHostRenderControllers, ControllersAtTheFirstFrameSurviveTheProgramLoad) {
    const sorvik::testing::FamilyExtension extension{SORVIK_HOST_PROGRAM, JASPIN_EXTENSIONS_DIR, "Jaspin"};
    sorvik::testing::checkControllersAtTheFirstFrame(extension, "0:5");
}

} // namespace
