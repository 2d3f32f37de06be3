// What the pad extensions' host render tests share: a MIDI file of pad notes, running the
// built sorvik-host with a home folder of its own, reading the rendered file and measuring
// its level over a stretch of time, and drawing the editor's pages.
#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "MidiBytes.h"
#include "TempDir.h"

namespace pad_host_render {

inline constexpr int kRate = 48000;
inline constexpr uint16_t kDivision = 1000; // one tick per millisecond at one quarter per second
inline constexpr uint32_t kStepMs = 300, kNoteMs = 250;

inline std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Notes `first`..`first + count - 1`, one every kStepMs from `startMs`.
inline std::vector<uint8_t> song(uint8_t first, int count, uint32_t startMs) {
    host::test::MidiTrack track;
    track.tempo(0, 1000000);
    uint32_t now = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t on = startMs + uint32_t(i) * kStepMs;
        track.event(on - now, {0x90, uint8_t(first + i), 100});
        track.event(kNoteMs, {0x80, uint8_t(first + i), 0});
        now = on + kNoteMs;
    }
    track.end(500);
    return host::test::midiFile(0, kDivision, {track});
}

inline int runHost(const std::string& host, const std::string& extensions, const TempDir& folder,
                   const std::string& arguments, std::string& output) {
    const std::string log = folder / "log.txt";
    const std::string command = "HOME=" + quoted(folder / "home") + " " + quoted(host) + " " + arguments +
                                " --extensions " + quoted(extensions) + " >" + quoted(log) + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline std::vector<float> readMono(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> interleaved(size_t(info.frames) * size_t(info.channels));
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    std::vector<float> mono;
    for (sf_count_t i = 0; i < read; ++i)
        mono.push_back(0.5f * (interleaved[size_t(i) * 2] + interleaved[size_t(i) * 2 + 1]));
    return mono;
}

struct Level {
    float peak = 0, rms = 0;
    bool finite = true;
};

inline Level levelOf(const std::vector<float>& x, uint32_t fromMs, uint32_t toMs) {
    Level level;
    double energy = 0;
    const size_t begin = size_t(fromMs) * kRate / 1000, end = std::min(x.size(), size_t(toMs) * kRate / 1000);
    for (size_t i = begin; i < end; ++i) {
        level.finite = level.finite && std::isfinite(x[i]);
        level.peak = std::max(level.peak, std::fabs(x[i]));
        energy += double(x[i]) * x[i];
    }
    level.rms = end > begin ? float(std::sqrt(energy / double(end - begin))) : 0.0f;
    return level;
}

// Draws each page of `name`'s editor through sorvik-host into "<page>.png" in the folder and
// returns the files' bytes, empty for a page that failed (its output in `failures`).
inline std::vector<std::string> drawPages(const std::string& host, const std::string& extensions,
                                          const TempDir& folder, const std::string& name,
                                          const std::vector<std::string>& pages, std::string& failures) {
    std::vector<std::string> pictures;
    for (const std::string& page : pages) {
        const std::string out = folder / (page + ".png");
        std::string output;
        const int status =
            runHost(host, extensions, folder, "editor " + name + " --page " + page + " --out " + quoted(out), output);
        std::ifstream in(out, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (status != 0 || bytes.empty()) {
            failures += page + ": " + output + "\n";
            bytes.clear();
        }
        pictures.push_back(std::move(bytes));
    }
    return pictures;
}

} // namespace pad_host_render
