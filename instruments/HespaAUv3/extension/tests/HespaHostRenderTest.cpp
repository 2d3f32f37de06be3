// Runs the built sorvik-host on the built Hespa extension: every factory program renders a
// melody and a chord at 48 kHz that sounds, stays finite and within full scale, differs
// from every other program, and renders the same again from its saved state; the basic
// programs, one per filter type, play note 69 at 440 Hz.

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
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
constexpr int kBasicPrograms = 6; // the last six: LPF12, LPF24, HPF, BPF, SR4, VQ40

using sorvik::testing::familyProgram;

const sorvik::testing::FamilyExtension kHespa{SORVIK_HOST_PROGRAM, HESPA_EXTENSIONS_DIR, "Hespa"};

int factoryProgramCount() {
    return sorvik::testing::familyProgramCount(HESPA_EXTENSIONS_DIR, "Hespa");
}

double zeroCrossingFrequency(const std::vector<float>& x, size_t begin, size_t end) {
    return sorvik::testing::zeroCrossingFrequency(x, begin, end, kRate);
}

size_t frameOf(uint32_t ms) {
    return size_t(ms) * kRate / 1000;
}

TEST(HespaHostRender, EveryFactoryProgramSoundsDistinctlyAndRendersTheSameFromItsSavedState) {
    const int programs = factoryProgramCount();
    sorvik::testing::checkEveryFactoryProgram(kHespa, [&](int program, const std::vector<float>& sound) {
        if (program < programs - kBasicPrograms)
            return;
        const double measured = zeroCrossingFrequency(sound, frameOf(kNoteOnMs + 200), frameOf(kNoteOffMs));
        EXPECT_NEAR(measured, 440.0, 1.0) << "filter type " << program - (programs - kBasicPrograms);
    });
}

// The controllers a player reaches for: CC 74 closes the filter through the macro layer,
// pitch bend raises the basic saw by the bend range (two semitones).
TEST(HespaHostRender, CutoffControllerAndPitchBendMoveTheSound) {
    const int programs = factoryProgramCount();
    ASSERT_GE(programs, kBasicPrograms);
    const std::string program = familyProgram(programs - kBasicPrograms); // LPF12 saw
    TempDir folder;
    // The note with `before` sent after the program selection and its fade.
    auto render = [&](const std::vector<uint8_t>& before, const std::string& name) {
        return sorvik::testing::renderNoteAfter(kHespa, folder, {before}, "--program " + program, name);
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
    EXPECT_NEAR(zeroCrossingFrequency(bent, from, to), 440.0 * std::exp2(2.0 / 12.0), 1.0);
}

// A sustain pedal and CC 7 at the first frame act through a selected program and a restored state.
TEST(HespaHostRenderControllers, ControllersAtTheFirstFrameSurviveTheProgramLoad) {
    const sorvik::testing::FamilyExtension extension{SORVIK_HOST_PROGRAM, HESPA_EXTENSIONS_DIR, "Hespa"};
    sorvik::testing::checkControllersAtTheFirstFrame(extension, "0:5");
}

} // namespace
