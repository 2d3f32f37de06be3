#pragma once

// Running the built stand-in host on the built framework library from a test: a scratch
// folder as its home (or one whose container holds the generated factory data), a one-note
// MIDI file, and the exit status with everything printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "TempDir.h"
#include "ZoltryFixtures.h"

namespace zoltry_test {

namespace fs = std::filesystem;

// A scratch home, removed when the test process ends.
inline fs::path TempHome() {
    const fs::path home = processFolder("zoltry-host");
    EXPECT_FALSE(home.empty());
    return home;
}

// One track: note 69 on at 0 and off after a quarter note, 120 bpm.
inline void WriteMidi(const fs::path& path) {
    const unsigned char bytes[] = {'M', 'T', 'h', 'd',  0,   0,   0, 6,    0,    0,  0, 1,
                                   0,   96,  'M', 'T',  'r', 'k', 0, 0,    0,    12, 0, 0x90,
                                   69,  100, 96,  0x80, 69,  0,   0, 0xFF, 0x2F, 0};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A home whose shared container holds the generated sample data and presets, made once
// per process (the shared container keeps the root it first saw).
inline fs::path HomeWithFactoryData() {
    static const fs::path home = [] {
        const fs::path home = TempHome();
        fnd::Containers::setRoot((home / ".local/share/sorvik").string());
        InstallFactoryFiles(true);
        return home;
    }();
    // Every call points the process's own container at it again, since a case run before
    // may have moved it.
    fnd::Containers::setRoot((home / ".local/share/sorvik").string());
    return home;
}

struct HostRun {
    int status;
    std::string output;
};

inline size_t Lines(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

// A note of a one-track MIDI file at 120 bpm, 96 ticks a beat.
struct Note {
    int channel, key;
    uint32_t on, off; // ticks
};

inline void WriteNotes(const fs::path& path, std::vector<Note> notes) {
    struct Event {
        uint32_t tick;
        uint8_t status, key, velocity;
    };
    std::vector<Event> events;
    for (const Note& n : notes) {
        events.push_back({n.on, uint8_t(0x90 | n.channel), uint8_t(n.key), 100});
        events.push_back({n.off, uint8_t(0x80 | n.channel), uint8_t(n.key), 0});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    std::vector<uint8_t> track;
    uint32_t at = 0;
    for (const Event& e : events) {
        std::vector<uint8_t> delta;
        for (uint32_t d = e.tick - at;; d >>= 7) {
            delta.insert(delta.begin(), uint8_t((d & 0x7F) | (delta.empty() ? 0 : 0x80)));
            if (d < 0x80)
                break;
        }
        track.insert(track.end(), delta.begin(), delta.end());
        track.insert(track.end(), {e.status, e.key, e.velocity});
        at = e.tick;
    }
    track.insert(track.end(), {0, 0xFF, 0x2F, 0});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(uint8_t(track.size() >> shift));
    file.insert(file.end(), track.begin(), track.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// The stereo float WAV the host writes.
struct Wav {
    int rate = 0;
    std::vector<float> samples; // interleaved
    size_t frames() const { return samples.size() / 2; }
    // The largest magnitude of either channel from frame `from` to frame `to`.
    float peak(size_t from, size_t to) const {
        float p = 0.0f;
        for (size_t i = 2 * from; i < 2 * std::min(to, frames()); ++i)
            p = std::max(p, std::fabs(samples[i]));
        return p;
    }
};

inline Wav ReadWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b{std::istreambuf_iterator<char>(in), {}};
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, &b[at], 4);
        return v;
    };
    Wav wav;
    for (size_t i = 12; i + 8 <= b.size();) {
        const uint32_t size = u32(i + 4);
        if (std::memcmp(&b[i], "fmt ", 4) == 0 && i + 16 <= b.size())
            wav.rate = int(u32(i + 12));
        else if (std::memcmp(&b[i], "data", 4) == 0)
            for (size_t k = i + 8; k + 4 <= i + 8 + size && k + 4 <= b.size(); k += 4) {
                float v;
                std::memcpy(&v, &b[k], 4);
                wav.samples.push_back(v);
            }
        i += 8 + size + (size & 1);
    }
    return wav;
}

#ifdef ZOLTRY_DATA_DIR
// A frameworks folder holding the built workstation library without the factory data
// built beside it.
inline fs::path FrameworksWithoutData() {
    const fs::path folder = TempHome() / "frameworks";
    std::error_code ec;
    fs::create_directories(folder / "ZoltryPlugin", ec);
    fs::create_symlink(fs::path(ZOLTRY_DATA_DIR).parent_path() / "libZoltryPlugin.so",
                       folder / "ZoltryPlugin/libZoltryPlugin.so", ec);
    EXPECT_FALSE(ec) << ec.message();
    return folder;
}
#endif

// Runs side by side take logs of their own.
inline HostRun RunHost(const std::string& arguments, const fs::path& home,
                       const std::string& logName = "log.txt") {
    const fs::path log = home / logName;
    const std::string command = "HOME='" + home.string() + "' '" + std::string(SORVIK_HOST_PROGRAM) + "' " +
                                arguments + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    return {WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
}

} // namespace zoltry_test
