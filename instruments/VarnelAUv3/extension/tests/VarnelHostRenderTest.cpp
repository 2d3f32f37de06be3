// Runs the built sorvik-host on the built Varnel extension: every factory program renders a
// melody and a chord at 48 kHz that sounds, stays finite and within full scale, differs
// from every other program, and renders the same again from its saved state; the organ
// program (oscillators on harmonics, no detune) plays note 69 at 440 Hz.

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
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
// The timings of the shared checks' note.
using sorvik::testing::kNoteOffMs;
using sorvik::testing::kNoteOnMs;
constexpr int kOrganProgram = 22; // "Keys: Organ Four"

using sorvik::testing::familyProgram;

const sorvik::testing::FamilyExtension kVarnel{SORVIK_HOST_PROGRAM, VARNEL_EXTENSIONS_DIR, "Varnel"};

size_t frameOf(uint32_t ms) {
    return size_t(ms) * kRate / 1000;
}

double frequencyNear(const std::vector<float>& x, size_t start, double f0) {
    return sorvik::testing::frequencyNear(x, start, f0, kRate);
}

TEST(VarnelHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    sorvik::testing::checkEveryFactoryProgram(kVarnel, [](int program, const std::vector<float>& sound) {
        if (program == kOrganProgram) {
            EXPECT_NEAR(frequencyNear(sound, frameOf(kNoteOnMs + 200), 440.0), 440.0, 0.5);
        }
    });
}

// The controllers a player reaches for: CC 74 closes the filter through the macro layer,
// pitch bend raises the organ by the bend range (two semitones).
TEST(VarnelHostRender, CutoffControllerAndPitchBendMoveTheSound) {
    const std::string program = familyProgram(kOrganProgram);
    TempDir folder;
    // The note with `before` sent after the program selection and its fade.
    auto render = [&](const std::vector<uint8_t>& before, const std::string& name) {
        return sorvik::testing::renderNoteAfter(kVarnel, folder, {before}, "--program " + program, name);
    };
    auto rms = [](const std::vector<float>& x, size_t from, size_t to) {
        double sum = 0.0;
        for (size_t i = from; i < to && i < x.size(); ++i)
            sum += double(x[i]) * double(x[i]);
        return std::sqrt(sum / double(to - from));
    };
    const std::vector<float> open = render({0xB0, 74, 127}, "open");
    const std::vector<float> closed = render({0xB0, 74, 10}, "closed");
    const std::vector<float> bent = render({0xE0, 0x7F, 0x7F}, "bent");
    const size_t from = frameOf(kNoteOnMs + 200), to = frameOf(kNoteOffMs);
    EXPECT_LT(rms(closed, from, to), 0.5 * rms(open, from, to));
    const double up = 440.0 * std::exp2(2.0 / 12.0);
    EXPECT_NEAR(frequencyNear(bent, from, up), up, 0.5);
}

} // namespace
