// Running the built host on the TestSynth extension from the host's tests, and the small
// file helpers those tests share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HostRenderSupport.h"
#include "MidiBytes.h"
#include "TemporaryFolder.h"

namespace host::test {

struct HostRun {
    int status = -1;
    std::string output; // stdout and stderr together
};

// Runs the host with `arguments` on the TestSynth extensions, its output logged in `folder`.
inline HostRun runHost(const TemporaryFolder& folder, const std::string& arguments) {
    HostRun run;
    run.status = sorvik::testing::runHost(SORVIK_HOST_PROGRAM, TESTSYNTH_EXTENSIONS_DIR,
                                          folder.file("log.txt"), arguments, run.output);
    return run;
}

inline size_t lines(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One note of a tenth of a second.
inline std::vector<uint8_t> shortSong() {
    return midiFile(0, 480, {MidiTrack().event(0, {0x90, 60, 100}).event(96, {0x80, 60, 0}).end()});
}

} // namespace host::test
