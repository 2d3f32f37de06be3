// Runs the built sorvik-host on the built Palvio extension for every factory program:
// a melody and a chord at 48 kHz must sound, the plain program must play the
// melody at its pitches, and a state saved after a render, restored in a fresh
// process, must render the same audio again. The host also draws the editor's pages.

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "FamilyHostRenderChecks.h"
#include "HostRenderSupport.h"
#include "MidiBytes.h"
#include "TempDir.h"
#include "host/EditorRenderer.h"
#include "host/ExtensionLoader.h"

namespace {

constexpr int kRate = 48000;
// One tick is one millisecond: 1000 ticks per quarter at one quarter per second.
constexpr uint16_t kDivision = 1000;
constexpr int kPlainProgram = 0; // "Pure Triangle": one oscillator, no drift, no effects

struct Note {
    uint8_t key;
    uint32_t onMs;
    uint32_t offMs;
};
constexpr Note kMelody[] = {{69, 100, 450}, {72, 500, 850}, {76, 900, 1250}, {81, 1300, 1650}};
constexpr uint8_t kChord[] = {48, 60, 64, 67};
constexpr uint32_t kChordOnMs = 1900, kChordOffMs = 2900, kEndMs = 3200;

std::vector<uint8_t> song() {
    struct Timed {
        uint32_t ms;
        std::vector<uint8_t> bytes;
    };
    std::vector<Timed> events;
    for (const Note& n : kMelody) {
        events.push_back({n.onMs, {0x90, n.key, 100}});
        events.push_back({n.offMs, {0x80, n.key, 0}});
    }
    for (uint8_t key : kChord) {
        events.push_back({kChordOnMs, {0x90, key, 90}});
        events.push_back({kChordOffMs, {0x80, key, 0}});
    }
    std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) { return a.ms < b.ms; });
    host::test::MidiTrack track;
    track.tempo(0, 1000000);
    uint32_t now = 0;
    for (const Timed& e : events) {
        track.event(e.ms - now, {e.bytes[0], e.bytes[1], e.bytes[2]});
        now = e.ms;
    }
    track.end(kEndMs - now);
    return host::test::midiFile(0, kDivision, {track});
}

// Runs sorvik-host; the status, and its output when it failed.
// Frequency from the upward zero crossings (linearly interpolated) in [begin, end).
using sorvik::testing::quoted;

int runHost(const TempDir& folder, const std::string& arguments, std::string& output,
            const std::string& log = "log.txt") {
    return sorvik::testing::runHost(SORVIK_HOST_PROGRAM, PALVIO_EXTENSIONS_DIR, folder / log, arguments, output);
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
    return sorvik::testing::factoryProgramCount(PALVIO_EXTENSIONS_DIR, "Palvio");
}

double zeroCrossingFrequency(const std::vector<float>& x, size_t begin, size_t end) {
    return sorvik::testing::zeroCrossingFrequency(x, begin, end, kRate);
}

size_t frameOf(uint32_t ms) {
    return size_t(ms) * kRate / 1000;
}

TEST(PalvioHostRender, EveryFactoryProgramSoundsAndRendersTheSameFromItsSavedState) {
    const int programs = factoryProgramCount();
    ASSERT_GE(programs, 8);
    TempDir folder;
    const std::string midi = (folder / "song.mid");
    host::test::writeFile(midi, song());

    // Each program renders from its selection and again from the state it saved, into files
    // of its own, several programs at a time; the checks then go through them in order.
    struct Renders {
        int selected = -1, restored = -1;
        std::string output;
        std::vector<float> sound, again;
    };
    std::vector<Renders> renders(static_cast<size_t>(programs));
    sorvik::testing::forEachInParallel(programs, sorvik::testing::kParallelHostRuns, [&](int program) {
        const std::string tag = std::to_string(program);
        const std::string first = folder / ("first" + tag + ".wav");
        const std::string again = folder / ("again" + tag + ".wav");
        const std::string state = folder / ("state" + tag + ".json");
        const std::string common = "render Palvio --midi " + quoted(midi) + " --rate " + std::to_string(kRate);
        Renders& r = renders[size_t(program)];
        r.selected = runHost(folder,
                             common + " --out " + quoted(first) + " --program 1:" + tag + " --save-state " +
                                 quoted(state),
                             r.output, "first" + tag + ".log");
        if (r.selected == 0)
            r.restored = runHost(folder, common + " --out " + quoted(again) + " --state " + quoted(state), r.output,
                                 "again" + tag + ".log");
        r.sound = readLeft(first);
        r.again = readLeft(again);
        std::error_code ec;
        std::filesystem::remove(first, ec);
        std::filesystem::remove(again, ec);
    });

    for (int program = 0; program < programs; ++program) {
        SCOPED_TRACE(testing::Message() << "program " << program);
        const Renders& r = renders[size_t(program)];
        ASSERT_EQ(r.selected, 0) << r.output;
        ASSERT_EQ(r.restored, 0) << r.output;

        const std::vector<float>& sound = r.sound;
        ASSERT_GT(sound.size(), frameOf(kEndMs));
        float peak = 0.0f;
        for (float v : sound) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.01f);

        const std::vector<float>& restored = r.again;
        ASSERT_EQ(restored.size(), sound.size());
        float difference = 0.0f;
        for (size_t i = 0; i < sound.size(); ++i)
            difference = std::max(difference, std::fabs(sound[i] - restored[i]));
        EXPECT_LT(difference, 1.0e-5f);

        if (program != kPlainProgram)
            continue;
        for (const Note& n : kMelody) {
            const double expected = 440.0 * std::exp2((n.key - 69) / 12.0);
            const double measured = zeroCrossingFrequency(sound, frameOf(n.onMs + 80), frameOf(n.offMs));
            ASSERT_GT(measured, 0.0) << "key " << int(n.key);
            EXPECT_NEAR(1200.0 * std::log2(measured / expected), 0.0, 5.0) << "key " << int(n.key);
        }
    }
}

// The keyboard strip lies at y 392 to 456 of the editor; its white keys are the only
// near-white pixels across it.
TEST(PalvioHostRender, TheHostDrawsTheKeyboardKeysAndTheModTab) {
    host::ExtensionLoader loader(PALVIO_EXTENSIONS_DIR);
    std::string error;
    auto extension = loader.load("Palvio", error);
    ASSERT_TRUE(extension) << error;
    const auto editor = host::EditorRenderer::render(*extension, 802, 468, error, host::EditorPage::Editor);
    ASSERT_TRUE(editor) << error;
    int white = 0;
    for (uint32_t x = 0; x < editor->width; ++x) {
        const uint32_t p = editor->pixel(x, 440);
        white += ((p >> 16) & 0xFF) >= 235 && ((p >> 8) & 0xFF) >= 235 && (p & 0xFF) >= 235;
    }
    EXPECT_GT(white, 250) << "fifteen white keys of about 26 points";

    const auto mod = host::EditorRenderer::render(*extension, 802, 468, error, host::EditorPage::Mod);
    ASSERT_TRUE(mod) << error;
    EXPECT_NE(mod->pixels, editor->pixels);
    const auto again = host::EditorRenderer::render(*extension, 802, 468, error, host::EditorPage::Editor);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->pixels, editor->pixels) << "each drawing starts from the first tab";
}

// A sustain pedal and CC 7 at the first frame act through a selected program and a restored state.
TEST(PalvioHostRenderControllers, ControllersAtTheFirstFrameSurviveTheProgramLoad) {
    const sorvik::testing::FamilyExtension extension{SORVIK_HOST_PROGRAM, PALVIO_EXTENSIONS_DIR, "Palvio"};
    sorvik::testing::checkControllersAtTheFirstFrame(extension, "0:5");
}

} // namespace
