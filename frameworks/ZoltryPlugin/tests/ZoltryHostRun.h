#pragma once

// Running the built stand-in host on the built framework library from a test: a scratch
// folder as its home (or one whose container holds the generated factory data), a one-note
// MIDI file, and the exit status with everything printed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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
    return home;
}

struct HostRun {
    int status;
    std::string output;
};

// Runs side by side take logs of their own.
inline HostRun RunHost(const std::string& arguments, const fs::path& home, const std::string& logName = "log.txt") {
    const fs::path log = home / logName;
    const std::string command = "HOME='" + home.string() + "' '" + std::string(SORVIK_HOST_PROGRAM) + "' " +
                                arguments + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    return {WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
}

} // namespace zoltry_test
