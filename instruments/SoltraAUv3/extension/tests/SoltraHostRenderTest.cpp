// Runs the built sorvik-host on the built Soltra extension: every factory program renders a
// melody and a chord at 48 kHz that sounds, stays finite and within full scale, differs
// from every other program, and renders the same again from its saved state; the basic
// programs, one per filter type, play note 69 at 440 Hz; the unison programs are wide in
// stereo; bend, the wheel, the damper and the volume and cutoff controllers move the sound.

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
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
constexpr int kBasicPrograms = 6; // the last six: LPF12, LPF24, HPF, BPF, SR4, VQ40
constexpr int kSpreadSaws = 0;    // "Lead: Spread Saws": six voices of unison, full spread
constexpr int kWideStrings = 12;  // "Pad: Wide Strings": two voices a note, full spread

using sorvik::testing::familyProgram;
using sorvik::testing::quoted;

int runHost(const TempDir& folder, const std::string& arguments, std::string& output) {
    return sorvik::testing::runHost(SORVIK_HOST_PROGRAM, SOLTRA_EXTENSIONS_DIR, folder / "log.txt", arguments,
                                    output);
}

struct Stereo {
    std::vector<float> left, right;
};

Stereo readStereo(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    EXPECT_EQ(info.samplerate, kRate);
    EXPECT_EQ(info.channels, 2);
    std::vector<float> interleaved(size_t(info.frames) * size_t(info.channels));
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    Stereo out;
    for (sf_count_t i = 0; i < read && info.channels == 2; ++i) {
        out.left.push_back(interleaved[size_t(2 * i)]);
        out.right.push_back(interleaved[size_t(2 * i + 1)]);
    }
    return out;
}

int factoryProgramCount() {
    return sorvik::testing::familyProgramCount(SOLTRA_EXTENSIONS_DIR, "Soltra");
}

size_t frameOf(uint32_t ms) {
    return size_t(ms) * kRate / 1000;
}

using sorvik::testing::rmsOf;

// Sum of absolute differences relative to the sum of absolute values.
double difference(const std::vector<float>& a, const std::vector<float>& b, size_t from = 0,
                  size_t to = SIZE_MAX) {
    double diff = 0.0, energy = 0.0;
    for (size_t i = from; i < std::min({a.size(), b.size(), to}); ++i) {
        diff += std::fabs(double(a[i]) - double(b[i]));
        energy += std::fabs(double(a[i])) + std::fabs(double(b[i]));
    }
    return energy > 0.0 ? diff / energy : 0.0;
}

TEST(SoltraHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    const int programs = factoryProgramCount();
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
        const std::string common =
            "render Soltra --midi " + quoted(midi) + " --rate " + std::to_string(kRate);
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

        const Stereo sound = readStereo(first);
        ASSERT_GT(sound.left.size(), frameOf(kEndMs));
        float peak = 0.0f;
        for (const std::vector<float>* channel : {&sound.left, &sound.right})
            for (float v : *channel) {
                ASSERT_TRUE(std::isfinite(v));
                peak = std::max(peak, std::fabs(v));
            }
        EXPECT_GT(peak, 0.01f);
        EXPECT_LE(peak, 1.0f);

        const Stereo restored = readStereo(again);
        ASSERT_EQ(restored.left.size(), sound.left.size());
        float worst = 0.0f;
        for (size_t i = 0; i < sound.left.size(); ++i)
            worst = std::max({worst, std::fabs(sound.left[i] - restored.left[i]),
                              std::fabs(sound.right[i] - restored.right[i])});
        EXPECT_LT(worst, 1.0e-5f);

        if (program >= programs - kBasicPrograms) {
            const double measured = sorvik::testing::zeroCrossingFrequency(
                sound.left, frameOf(kNoteOnMs + 200), frameOf(kNoteOffMs), kRate);
            EXPECT_NEAR(measured, 440.0, 1.0) << "filter type " << program - (programs - kBasicPrograms);
        }
        // Unison spread: the sides of each note go to their own channels.
        if (program == kSpreadSaws || program == kWideStrings) {
            EXPECT_GT(difference(sound.left, sound.right), 0.2);
        }
        sounds.push_back(sound.left);
    }
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b)
            EXPECT_GT(difference(sounds[a], sounds[b]), 0.05) << "programs " << a << " and " << b;
}

// The controllers a player reaches for, each against the same note without it.
TEST(SoltraHostRender, PerformanceControllersMoveTheSound) {
    const int programs = factoryProgramCount();
    ASSERT_GE(programs, kBasicPrograms);
    const int basic = programs - kBasicPrograms; // "Basic: LPF12 Saw"
    TempDir folder;
    int made = 0;
    // Note 69 from kNoteOnMs to kNoteOffMs with `events` (at their milliseconds) around it.
    auto render = [&](int program, std::vector<std::pair<uint32_t, std::vector<uint8_t>>> events) {
        events.push_back({kNoteOnMs, {0x90, 69, 100}});
        events.push_back({kNoteOffMs, {0x80, 69, 0}});
        std::stable_sort(events.begin(), events.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        host::test::MidiTrack track;
        track.tempo(0, 1000000);
        uint32_t now = 0;
        for (const auto& [ms, bytes] : events) {
            track.event(ms - now, {bytes[0], bytes[1], bytes[2]});
            now = ms;
        }
        track.end(kEndMs - now);
        const std::string name = std::to_string(made++);
        const std::string midi = (folder / (name + ".mid"));
        const std::string out = (folder / (name + ".wav"));
        host::test::writeFile(midi, host::test::midiFile(0, kDivision, {track}));
        std::string output;
        EXPECT_EQ(runHost(folder,
                          "render Soltra --midi " + quoted(midi) + " --rate " + std::to_string(kRate) +
                              " --program " + familyProgram(program) + " --out " + quoted(out),
                          output),
                  0)
            << output;
        return readStereo(out);
    };
    const size_t from = frameOf(kNoteOnMs + 200), to = frameOf(kNoteOffMs);
    const size_t tailFrom = frameOf(kNoteOffMs + 300), tailTo = frameOf(kNoteOffMs + 700);
    const uint32_t before = kNoteOnMs / 2; // after the program's fade, before the note

    const Stereo plain = render(basic, {});
    ASSERT_GT(rmsOf(plain.left, from, to), 0.01);
    EXPECT_LT(rmsOf(plain.left, tailFrom, tailTo), 0.01 * rmsOf(plain.left, from, to));

    const Stereo open = render(basic, {{before, {0xB0, 74, 127}}});
    const Stereo closed = render(basic, {{before, {0xB0, 74, 10}}});
    EXPECT_LT(rmsOf(closed.left, from, to), 0.5 * rmsOf(open.left, from, to));

    const Stereo bent = render(basic, {{before, {0xE0, 0x7F, 0x7F}}});
    EXPECT_NEAR(sorvik::testing::zeroCrossingFrequency(bent.left, from, to, kRate),
                440.0 * std::exp2(2.0 / 12.0), 1.0);

    const Stereo quiet = render(basic, {{before, {0xB0, 7, 30}}});
    EXPECT_LT(rmsOf(quiet.left, from, to), 0.3 * rmsOf(plain.left, from, to));
    const Stereo expression = render(basic, {{before, {0xB0, 11, 40}}});
    EXPECT_LT(rmsOf(expression.left, from, to), 0.5 * rmsOf(plain.left, from, to));

    const Stereo held = render(basic, {{before, {0xB0, 64, 127}}});
    EXPECT_GT(rmsOf(held.left, tailFrom, tailTo), 0.5 * rmsOf(held.left, from, to));

    const Stereo still = render(kSpreadSaws, {{before, {0xB0, 1, 0}}});
    const Stereo vibrato = render(kSpreadSaws, {{before, {0xB0, 1, 127}}});
    EXPECT_GT(difference(still.left, vibrato.left, from, to), 0.2);
}

} // namespace
