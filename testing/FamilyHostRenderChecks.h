// What the host render tests of the compact synthesizers (Lurvik, Pendro, Rillet) share:
// rendering a factory program or a state through the built sorvik-host, the check that
// every factory program sounds, stays finite and within full scale, differs from every
// other program and renders the same again from its saved state, and a single note with
// controller messages sent before it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DistinctSounds.h"
#include "HostRenderSupport.h"
#include "MidiBytes.h"
#include "TempDir.h"

namespace sorvik::testing {

struct FamilyExtension {
    std::string host;       // the sorvik-host program
    std::string extensions; // the folder of built extensions
    std::string name;
    int rate = 48000;
    bool factoryFile = false; // the factory programs are bank 1 (the factory file), not bank 0 after Init

    int run(const TempDir& folder, const std::string& arguments, std::string& output,
            const std::string& log = "log.txt") const {
        return runHost(host, extensions, folder / log, arguments, output);
    }
    size_t frameOf(uint32_t ms) const { return size_t(ms) * size_t(rate) / 1000; }
    // How many factory programs there are, and the sorvik-host selection of factory program n.
    int factoryPrograms() const {
        return factoryFile ? factoryProgramCount(extensions, name) : familyProgramCount(extensions, name);
    }
    std::string factorySelection(int n) const { return factoryFile ? factoryProgram(n) : familyProgram(n); }
};

// One tick a millisecond at one quarter a second: note 69 then a chord.
inline constexpr uint32_t kNoteOnMs = 100, kNoteOffMs = 1100, kChordOnMs = 1300, kChordOffMs = 2300,
                          kEndMs = 2800;

// Renders `midi` with `arguments` (program or state options) into a WAV; its left channel.
inline std::vector<float> renderLeft(const FamilyExtension& e, const TempDir& folder, const std::string& midi,
                                     const std::string& arguments, const char* out = "out.wav") {
    const std::string path = folder / out;
    std::string output;
    EXPECT_EQ(e.run(folder,
                    "render " + e.name + " --midi " + quoted(midi) + " --rate " + std::to_string(e.rate) +
                        " --out " + quoted(path) + " " + arguments,
                    output, std::string(out) + ".log"),
              0)
        << output;
    int rate = 0;
    std::vector<float> left = readLeft(path, &rate);
    EXPECT_EQ(rate, e.rate);
    return left;
}

// The names of the programs that `sorvik-host about` says give `controller` nothing to reach.
inline std::set<std::string> programsNotHearing(const FamilyExtension& e, int controller) {
    TempDir folder;
    std::string list, about;
    EXPECT_EQ(e.run(folder, "programs " + e.name, list, "programs.log"), 0) << list;
    EXPECT_EQ(e.run(folder, "about " + e.name, about, "about.log"), 0) << about;
    std::map<std::string, std::string> names; // by BANK:INDEX
    std::istringstream programs(list);
    for (std::string line; std::getline(programs, line);)
        if (const size_t tab = line.find('\t'); tab != std::string::npos)
            names[line.substr(0, tab)] = line.substr(tab + 1);
    const std::string mark = "CC " + std::to_string(controller) + "\tnot heard\t";
    std::set<std::string> found;
    std::istringstream lines(about);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(mark)) {
            const auto it = names.find(line.substr(mark.size()));
            found.insert(it != names.end() ? it->second : line);
        }
    return found;
}

// Every factory program plays the note and chord: it sounds, stays finite and within full
// scale, renders the same again from its saved state and differs from every other program.
// `each` sees every program's sound; the loudest sample of each is above `minPeak`, and
// any two differ by more than `distinct` of their summed magnitudes.
inline void checkEveryFactoryProgram(const FamilyExtension& e,
                                     const std::function<void(int, const std::vector<float>&)>& each,
                                     float minPeak = 0.01f, double distinct = 0.05) {
    const int programs = e.factoryPrograms();
    ASSERT_GE(programs, 32);
    TempDir folder;
    const std::string midi = folder / "song.mid";
    host::test::writeFile(
        midi, noteThenChord(kNoteOnMs, kNoteOffMs, kChordOnMs, kChordOffMs, kEndMs, {48, 60, 64, 67}));

    // Each program renders from its selection and again from the state it saved, into files
    // of its own, several programs at a time; the checks then go through them in order.
    std::vector<std::vector<float>> sounds(static_cast<size_t>(programs)), restoredSounds(sounds.size());
    forEachInParallel(programs, kParallelHostRuns, [&](int program) {
        SCOPED_TRACE(::testing::Message() << e.name << " program " << program);
        const std::string tag = std::to_string(program);
        const std::string state = folder / ("state" + tag + ".json");
        sounds[size_t(program)] = renderLeft(
            e, folder, midi, "--program " + e.factorySelection(program) + " --save-state " + quoted(state),
            ("first" + tag + ".wav").c_str());
        restoredSounds[size_t(program)] =
            renderLeft(e, folder, midi, "--state " + quoted(state), ("again" + tag + ".wav").c_str());
        std::error_code ec;
        std::filesystem::remove(folder / ("first" + tag + ".wav"), ec);
        std::filesystem::remove(folder / ("again" + tag + ".wav"), ec);
    });
    for (int program = 0; program < programs; ++program) {
        SCOPED_TRACE(::testing::Message() << e.name << " program " << program);
        const std::vector<float>& sound = sounds[size_t(program)];
        const std::vector<float> restored = std::move(restoredSounds[size_t(program)]);
        ASSERT_GT(sound.size(), e.frameOf(kEndMs));
        float peak = 0.0f;
        for (float v : sound) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, minPeak);
        EXPECT_LE(peak, 1.0f);
        ASSERT_EQ(restored.size(), sound.size());
        float difference = 0.0f;
        for (size_t i = 0; i < sound.size(); ++i)
            difference = std::max(difference, std::fabs(sound[i] - restored[i]));
        EXPECT_LT(difference, 1.0e-5f);
        each(program, sound);
    }
    expectPairwiseDistinct(sounds, distinct);
}

// How far the pitch of a sound moves between 0.1-second windows from `from` to `to` (Hz):
// the swing of a vibrato.
inline double pitchSwing(const std::vector<float>& sound, size_t from, size_t to, int rate) {
    double low = 1e9, high = 0.0;
    for (size_t at = from; at + 4800 < to; at += 2400) {
        const double f = zeroCrossingFrequency(sound, at, at + 4800, rate);
        low = std::min(low, f);
        high = std::max(high, f);
    }
    return high - low;
}

// Note 69 from kNoteOnMs to kNoteOffMs with `before` sent halfway to the note (after the
// program's fade), rendered with `arguments`.
inline std::vector<float> renderNoteAfter(const FamilyExtension& e, const TempDir& folder,
                                          const std::vector<std::vector<uint8_t>>& before,
                                          const std::string& arguments, const std::string& name) {
    host::test::MidiTrack track;
    track.tempo(0, 1000000);
    uint32_t at = 0;
    for (const auto& message : before) {
        const uint32_t delta = at == 0 ? kNoteOnMs / 2 : 0;
        if (message.size() == 3)
            track.event(delta, {message[0], message[1], message[2]});
        else
            track.event(delta, {message[0], message[1]});
        at = kNoteOnMs / 2;
    }
    track.event(kNoteOnMs - at, {0x90, 69, 100});
    track.event(kNoteOffMs - kNoteOnMs, {0x80, 69, 0});
    track.end(200);
    const std::string path = folder / (name + ".mid");
    host::test::writeFile(path, host::test::midiFile(0, 1000, {track}));
    return renderLeft(e, folder, path, arguments, (name + ".wav").c_str());
}

// One note of a factory program at a time, each rendered into files of its own: `before`
// (three-byte messages) goes out halfway to the note, after the program's selection and
// fade; the note starts at kNoteOnMs unless `before` moved it there, is held `holdMs`, and
// 1.5 s follow it.
class FamilyNotePlayer {
public:
    explicit FamilyNotePlayer(FamilyExtension extension) : e_(std::move(extension)) {}

    std::vector<float> play(int program, uint8_t note, const std::vector<std::vector<uint8_t>>& before = {},
                            uint32_t holdMs = kNoteOffMs - kNoteOnMs) {
        host::test::MidiTrack track;
        track.tempo(0, 1000000);
        for (size_t i = 0; i < before.size(); ++i)
            track.event(i == 0 ? kNoteOnMs / 2 : 0, {before[i][0], before[i][1], before[i][2]});
        track.event(before.empty() ? kNoteOnMs : kNoteOnMs / 2, {0x90, note, 100});
        track.event(holdMs, {0x80, note, 0});
        track.end(1500);
        const std::string name = "note" + std::to_string(count_++);
        const std::string midi = folder_ / (name + ".mid");
        host::test::writeFile(midi, host::test::midiFile(0, 1000, {track}));
        return renderLeft(e_, folder_, midi, "--program " + e_.factorySelection(program),
                          (name + ".wav").c_str());
    }

private:
    FamilyExtension e_;
    TempDir folder_;
    int count_ = 0;
};

// The left-minus-right signal of a rendered WAV (after renderLeft or renderNoteAfter wrote it).
inline std::vector<float> readSide(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    const sf_count_t read = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    std::vector<float> side;
    for (sf_count_t i = 0; i < read && info.channels >= 2; ++i)
        side.push_back(frames[size_t(i) * size_t(info.channels)] -
                       frames[size_t(i) * size_t(info.channels) + 1]);
    return side;
}

inline double rmsOf(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0.0;
    to = std::min(to, x.size());
    for (size_t i = from; i < to; ++i)
        sum += double(x[i]) * double(x[i]);
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// The share of the signal's level in its component at f (1 for a pure tone at f).
inline double shareAt(const std::vector<float>& x, size_t from, size_t n, double f, double rate) {
    std::complex<double> sum;
    for (size_t i = 0; i < n && from + i < x.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
        sum +=
            double(x[from + i]) * w * std::polar(1.0, -2.0 * std::numbers::pi * f * double(from + i) / rate);
    }
    const double level = rmsOf(x, from, from + n);
    return level > 0.0 ? std::abs(sum) / (0.25 * double(n) * std::sqrt(2.0) * level) : 0.0;
}

// Controllers at the song's first frame, before a note there, act through the program the
// host selected and through a state restored from it: the sustain pedal holds the note past
// its release and CC 7 turns it down, as they do later in a song.
inline void checkControllersAtTheFirstFrame(const FamilyExtension& e, const std::string& program) {
    constexpr uint32_t kOffMs = 300, kEndMs = 1300;
    TempDir folder;
    const std::string state = folder / "state.json";
    auto render = [&](const std::vector<std::vector<uint8_t>>& controllers, const std::string& name,
                      const std::string& arguments) {
        host::test::MidiTrack track;
        track.tempo(0, 1000000);
        for (const auto& message : controllers)
            track.event(0, {message[0], message[1], message[2]});
        track.event(0, {0x90, 60, 100});
        track.event(kOffMs, {0x80, 60, 0});
        track.end(kEndMs - kOffMs);
        const std::string path = folder / (name + ".mid");
        host::test::writeFile(path, host::test::midiFile(0, 1000, {track}));
        return renderLeft(e, folder, path, arguments, (name + ".wav").c_str());
    };
    const size_t tail = e.frameOf(kOffMs + 200), end = e.frameOf(kEndMs - 100), body = e.frameOf(kOffMs);
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored state" : "program " + program);
        const std::string selection = restored ? "--state " + quoted(state) : "--program " + program;
        const std::vector<float> plain =
            render({}, "plain", selection + (restored ? "" : " --save-state " + quoted(state)));
        const std::vector<float> pedal = render({{0xB0, 64, 127}}, "pedal", selection);
        const std::vector<float> quiet = render({{0xB0, 7, 20}}, "volume", selection);
        EXPECT_GT(rmsOf(pedal, tail, end), 4.0 * rmsOf(plain, tail, end)) << "the pedal does not hold";
        EXPECT_GT(rmsOf(plain, 0, body), 0.001);
        EXPECT_LT(rmsOf(quiet, 0, body), 0.25 * rmsOf(plain, 0, body)) << "CC 7 does not turn the note down";
    }
}

// A program's left channel for one timed list of MIDI messages (milliseconds, bytes),
// the render lasting until endMs.
inline std::vector<float> renderProgram(const FamilyExtension& e, const TempDir& folder,
                                        const std::string& program,
                                        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> events,
                                        uint32_t endMs, const std::string& name) {
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    host::test::MidiTrack track;
    track.tempo(0, 1000000);
    uint32_t now = 0;
    for (const auto& [ms, bytes] : events) {
        track.event(ms - now, {bytes[0], bytes[1], bytes[2]});
        now = ms;
    }
    track.end(endMs - now);
    const std::string path = folder / (name + ".mid");
    host::test::writeFile(path, host::test::midiFile(0, 1000, {track}));
    return renderLeft(e, folder, path, "--program " + program, (name + ".wav").c_str());
}

// A held note carries no offset, and the output falls to exactly zero once the sound
// has died away (when silentAfterMs is not 0).
inline void checkNoOffset(const FamilyExtension& e, const std::string& program, uint32_t silentAfterMs) {
    SCOPED_TRACE(e.name + " program " + program);
    constexpr uint32_t kOnMs = 100, kOffMs = 3100, kEndMs = 12000;
    TempDir folder;
    const std::vector<float> x = renderProgram(
        e, folder, program, {{kOnMs, {0x90, 48, 100}}, {kOffMs, {0x80, 48, 0}}}, kEndMs, "held");
    ASSERT_GT(x.size(), e.frameOf(kEndMs));
    double sum = 0.0;
    const size_t from = e.frameOf(kOnMs + 500), to = e.frameOf(kOffMs);
    for (size_t i = from; i < to; ++i)
        sum += x[i];
    EXPECT_GT(rmsOf(x, from, to), 0.01);
    EXPECT_LT(std::fabs(sum / double(to - from)), 0.002);
    if (silentAfterMs != 0) {
        for (size_t i = e.frameOf(silentAfterMs); i < x.size(); ++i) {
            ASSERT_EQ(x[i], 0.0f) << "frame " << i;
        }
    }
}

// Notes start cleanly (nothing in the first milliseconds louder than 1.5 times the note's
// body) and a harder note is louder.
inline void checkCleanStartAndVelocity(const FamilyExtension& e, const std::string& program) {
    SCOPED_TRACE(e.name + " program " + program);
    TempDir folder;
    const std::vector<float> x = renderProgram(e, folder, program,
                                               {{200, {0x90, 48, 100}},
                                                {700, {0x80, 48, 0}},
                                                {1200, {0x90, 48, 30}},
                                                {1600, {0x80, 48, 0}},
                                                {2000, {0x90, 48, 120}},
                                                {2400, {0x80, 48, 0}}},
                                               3000, "notes");
    ASSERT_GT(x.size(), e.frameOf(3000));
    float onset = 0.0f, body = 0.0f;
    for (size_t i = e.frameOf(200); i < e.frameOf(205); ++i)
        onset = std::max(onset, std::fabs(x[i]));
    for (size_t i = e.frameOf(230); i < e.frameOf(500); ++i)
        body = std::max(body, std::fabs(x[i]));
    EXPECT_GT(body, 0.01f);
    EXPECT_LE(onset, 1.5f * body);
    const double soft = rmsOf(x, e.frameOf(1200), e.frameOf(1600));
    const double hard = rmsOf(x, e.frameOf(2000), e.frameOf(2400));
    EXPECT_GT(hard, 2.0 * soft) << "velocity 120 against 30";
}

} // namespace sorvik::testing
