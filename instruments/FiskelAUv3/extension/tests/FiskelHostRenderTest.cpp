// Runs the built sorvik-host on the built Fiskel extension: its initial state (the
// factory kit sliced across the pads) plays a distinct hit on each of notes 36 to 51 and
// nothing on other notes, and every factory program sounds. The host runs with a home
// folder of its own, where the extension installs its factory samples.

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "MidiBytes.h"
#include "TempDir.h"
#include "host/ExtensionLoader.h"

namespace {

constexpr int kRate = 48000;
constexpr uint16_t kDivision = 1000; // one tick per millisecond at one quarter per second
constexpr uint32_t kStepMs = 300, kNoteMs = 250;

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Notes `first`..`first + count - 1`, one every kStepMs from `startMs`.
std::vector<uint8_t> song(uint8_t first, int count, uint32_t startMs) {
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

int runHost(const TempDir& folder, const std::string& arguments, std::string& output) {
    const std::string log = folder / "log.txt";
    const std::string command = "HOME=" + quoted(folder / "home") + " " + quoted(SORVIK_HOST_PROGRAM) + " " +
                                arguments + " --extensions " + quoted(FISKEL_EXTENSIONS_DIR) + " >" +
                                quoted(log) + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::vector<float> readMono(const std::string& path) {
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
};

Level levelOf(const std::vector<float>& x, uint32_t fromMs, uint32_t toMs) {
    Level level;
    double energy = 0;
    const size_t begin = size_t(fromMs) * kRate / 1000, end = std::min(x.size(), size_t(toMs) * kRate / 1000);
    for (size_t i = begin; i < end; ++i) {
        level.peak = std::max(level.peak, std::fabs(x[i]));
        energy += double(x[i]) * x[i];
    }
    level.rms = end > begin ? float(std::sqrt(energy / double(end - begin))) : 0.0f;
    return level;
}

TEST(FiskelHostRender, TheFactoryKitPlaysAHitOnEachPadNote) {
    TempDir folder;
    host::test::writeFile(folder / "pads.mid", song(36, 16, 0));
    host::test::writeFile(folder / "high.mid", song(60, 8, 0));
    std::string output;
    ASSERT_EQ(runHost(folder,
                      "render Fiskel --midi " + quoted(folder / "pads.mid") + " --rate 48000 --out " +
                          quoted(folder / "pads.wav"),
                      output),
              0)
        << output;
    const std::vector<float> pads = readMono(folder / "pads.wav");
    std::set<int> distinct;
    for (int i = 0; i < 16; ++i) {
        const Level level = levelOf(pads, uint32_t(i) * kStepMs, uint32_t(i) * kStepMs + kNoteMs);
        EXPECT_GT(level.peak, 0.05f) << "note " << 36 + i;
        EXPECT_LE(level.peak, 1.0f);
        distinct.insert(int(std::lround(level.rms * 1000.0f)));
    }
    EXPECT_GE(distinct.size(), 12u) << "the pads play different hits";

    ASSERT_EQ(runHost(folder,
                      "render Fiskel --midi " + quoted(folder / "high.mid") + " --out " +
                          quoted(folder / "high.wav"),
                      output),
              0)
        << output;
    EXPECT_EQ(levelOf(readMono(folder / "high.wav"), 0, 3000).peak, 0.0f)
        << "notes above the pads are silent";
}

TEST(FiskelHostRender, EveryFactoryProgramSounds) {
    host::ExtensionLoader loader(FISKEL_EXTENSIONS_DIR);
    std::string error;
    auto extension = loader.load("Fiskel", error);
    ASSERT_TRUE(extension) << error;
    int programs = 0;
    // The factory programs follow Init in bank 0.
    while (extension->selectProgram(0, uint64_t(1 + programs)))
        ++programs;
    extension.reset();
    ASSERT_GE(programs, 32);

    TempDir folder;
    // A program change loads its sample in the background: the notes start a while later.
    host::test::writeFile(folder / "pads.mid", song(36, 16, 1500));
    for (int program = 0; program < programs; ++program) {
        SCOPED_TRACE(testing::Message() << "program " << program);
        std::string output;
        ASSERT_EQ(runHost(folder,
                          "render Fiskel --midi " + quoted(folder / "pads.mid") + " --rate 48000 --out " +
                              quoted(folder / "p.wav") + " --program 0:" + std::to_string(1 + program),
                          output),
                  0)
            << output;
        const std::vector<float> sound = readMono(folder / "p.wav");
        for (float v : sound)
            ASSERT_TRUE(std::isfinite(v));
        EXPECT_GT(levelOf(sound, 3000, 1500 + 16 * kStepMs).peak, 0.02f);
    }
}

} // namespace
