// The Soltra tone generator: its kernel table, its voice update (halved levels, VPM
// modulator levels, unison spread), its sound through every waveform, mode and filter type,
// restarts, chord-memory capture and suspend.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "HespaAUv3/HespaParameterTables.h"
#include "SoltraAUv3/SoltraKernels.h"
#include "SoltraAUv3/SoltraTG.h"
#include "plugin/ProcessorFeatures.h"

namespace {

using velmar::sorvik::plugin::hespa::HespaParameterTables;
using velmar::sorvik::plugin::soltra::SoltraKernels;
using velmar::sorvik::plugin::soltra::SoltraTG;

constexpr double kRate = 44100.0;

enum Row : int {
    kVco1Wave = 1,
    kVco1Level = 3,
    kVco2Semi = 6,
    kVco2Level = 7,
    kVco3Level = 11,
    kVco4Semi = 14,
    kVco4Level = 15,
    kPwWidth = 22,
    kCutoff = 24,
    kVcoModulation = 36,
    kVcoModType = 37,
    kVcoModMode = 38,
    kXModInt = 39,
    kFmInt = 42,
    kKeyAssign = 58,
    kTotalVoices = 88,
    kUnisonVoices = 89,
    kUnisonDetune = 90,
    kUnisonSpread = 91,
    kFilterType = 101,
    kLevelCurve = 103,
    kDamper = 108,
};

float normalisedDefault(int row) {
    const auto d = HespaParameterTables::ProgRow(row);
    return d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f;
}

// The description table's defaults (the Init program), one saw on VCO 1 through an open
// "LPF12" unless a test says otherwise.
void initProgram(SoltraTG& tg) {
    for (int i = 0; i < SoltraTG::kProgParams; ++i)
        tg.SetProgParameter(i, normalisedDefault(i), false);
    for (int i = 0; i < SoltraTG::kGlobalParams; ++i) {
        const auto& d = HespaParameterTables::sm_amGlobalParamDesc[i];
        tg.SetGlobalParameter(i, d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f, false);
    }
    for (int row : {kVco2Level, kVco3Level, kVco4Level})
        tg.SetProgParameter(row, 0.0f, false);
}

void renderInto(SoltraTG& tg, std::vector<float>& left, std::vector<float>& right) {
    for (size_t at = 0; at < left.size(); at += 512) {
        const int n = int(std::min<size_t>(512, left.size() - at));
        float* outs[2] = {left.data() + at, right.data() + at};
        tg.ProcessReplacing(nullptr, outs, n);
    }
}

struct Stereo {
    std::vector<float> left, right;
};

Stereo play(SoltraTG& tg, int note, double seconds) {
    Stereo settle{std::vector<float>(64), std::vector<float>(64)};
    renderInto(tg, settle.left, settle.right);
    tg.NoteOn(note, 100);
    Stereo out{std::vector<float>(size_t(seconds * kRate)), std::vector<float>(size_t(seconds * kRate))};
    renderInto(tg, out.left, out.right);
    return out;
}

std::complex<double> component(const std::vector<float>& x, size_t start, size_t n, double f) {
    std::complex<double> sum;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
        sum += double(x[start + i]) * w *
               std::polar(1.0, -2.0 * std::numbers::pi * f * double(start + i) / kRate);
    }
    return sum;
}

double measuredFrequency(const std::vector<float>& x, double f0) {
    const size_t n = 8192;
    const size_t start = size_t(0.2 * kRate);
    const double advance = std::arg(component(x, start + n, n, f0) / component(x, start, n, f0));
    return f0 + advance * kRate / (2.0 * std::numbers::pi * double(n));
}

// Magnitude of harmonic h relative to the fundamental f0.
double harmonic(const std::vector<float>& x, double f0, int h) {
    const size_t n = 8192;
    const size_t start = size_t(0.2 * kRate);
    return std::abs(component(x, start, n, f0 * h)) / std::abs(component(x, start, n, f0));
}

double rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x)
        sum += double(v) * double(v);
    return std::sqrt(sum / double(x.size()));
}

// Sum of absolute differences relative to the sum of absolute values.
double difference(const std::vector<float>& a, const std::vector<float>& b) {
    double diff = 0.0, energy = 0.0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        diff += std::fabs(double(a[i]) - double(b[i]));
        energy += std::fabs(double(a[i])) + std::fabs(double(b[i]));
    }
    return energy > 0.0 ? diff / energy : 0.0;
}

TEST(SoltraTGKernels, ConstructorInstallsTheSoltraKernelsOfThisProcessor) {
    SoltraTG tg;
    const int type = velmar::ostin::core::math::vector_type();
    for (int slot = 0; slot < SoltraTG::kVcoModeSlots; ++slot)
        EXPECT_EQ(tg.OscillatorKernelInSlot(slot), SoltraKernels::OscillatorKernelFor(type, slot)) << slot;
    EXPECT_EQ(tg.VoiceLoop(), SoltraKernels::VoiceKernelFor(type));
}

// Level targets after a note starts: half of the shaped level, and in VPM mode the
// modulators' levels scaled by min(carrier increment x 2^-25, 0.5) (full from a carrier
// at a 256th of the rate). VCO 2 Semitone 3 runs VCO 2 at three times VCO 1; VCO 4
// Semitone 0 runs VCO 4 at half of VCO 3.
TEST(SoltraTGVoiceUpdate, LevelsAreHalvedAndVpmModulatorsFallWithALowCarrier) {
    struct Case {
        bool vpm;
        int note;
    };
    for (const Case c : {Case{false, 69}, Case{true, 69}, Case{true, 24}}) {
        SCOPED_TRACE(testing::Message() << "vpm " << c.vpm << " note " << c.note);
        SoltraTG tg;
        initProgram(tg);
        for (int row : {kVco1Level, kVco2Level, kVco3Level, kVco4Level})
            tg.SetProgParameter(row, 1.0f, false);
        tg.SetProgParameter(kLevelCurve, 0.5f, false); // linear
        tg.SetProgParameter(kVcoModulation, c.vpm ? 1.0f : 0.0f, false);
        tg.SetProgParameter(kVcoModType, 1.0f, false); // VPM
        tg.SetProgParameter(kVco2Semi, 27.0f / 48.0f, false);
        tg.SetProgParameter(kVco4Semi, 0.5f, false);
        play(tg, c.note, 0.01);
        const auto& g = tg.VoiceGroup(0);
        ASSERT_EQ(g.activeMask & 1u, 1u);
        EXPECT_FLOAT_EQ(g.vcoLevel[0].target[0], 0.5f);
        EXPECT_FLOAT_EQ(g.vcoLevel[2].target[0], 0.5f);
        if (!c.vpm) {
            EXPECT_FLOAT_EQ(g.vcoLevel[1].target[0], 0.5f);
            EXPECT_FLOAT_EQ(g.vcoLevel[3].target[0], 0.5f);
            continue;
        }
        EXPECT_EQ(g.vcoIncrement[1][0], 3 * g.vcoIncrement[0][0]);
        EXPECT_NEAR(double(g.vcoIncrement[3][0]), 0.5 * g.vcoIncrement[2][0], 1.0);
        for (int k : {1, 3}) {
            const float depth = std::min(float(g.vcoIncrement[k - 1][0]) / 33554432.0f, 0.5f);
            EXPECT_FLOAT_EQ(g.vcoLevel[k].target[0], 0.5f * depth);
        }
        if (c.note == 69)
            EXPECT_FLOAT_EQ(g.vcoLevel[1].target[0], 0.25f);
        else
            EXPECT_NEAR(g.vcoLevel[1].target[0], 0.5 * 32.7032 * 128.0 / kRate, 1e-4);
    }
}

TEST(SoltraTGVoiceUpdate, UnisonSpreadWeighsEachSideToItsChannel) {
    struct Case {
        int side;
        float spread, left, right;
    };
    for (const Case c : {Case{0, 0.0f, 0.5f, 0.5f}, Case{0, 1.0f, 0.0f, 1.0f}, Case{2, 1.0f, 1.0f, 0.0f},
                         Case{2, 0.5f, 0.75f, 0.25f}, Case{1, 1.0f, 0.5f, 0.5f}, Case{7, 1.0f, 0.5f, 0.5f}}) {
        float left = -1.0f, right = -1.0f;
        SoltraTG::UnisonWeights(c.side, c.spread, left, right);
        EXPECT_FLOAT_EQ(left, c.left) << c.side << " " << c.spread;
        EXPECT_FLOAT_EQ(right, c.right) << c.side << " " << c.spread;
    }

    // Two voices a note, full spread: the first (side 2) sounds only on the left, the
    // second (side 0) only on the right, and the two channels differ.
    SoltraTG tg;
    initProgram(tg);
    tg.SetProgParameter(kUnisonVoices, 1.0f / 15.0f, false);
    tg.SetProgParameter(kUnisonDetune, 1.0f, false);
    tg.SetProgParameter(kUnisonSpread, 1.0f, false);
    const Stereo wide = play(tg, 57, 0.3);
    const auto& g = tg.VoiceGroup(0);
    EXPECT_EQ(g.panSlot[0], 2);
    EXPECT_EQ(g.panSlot[1], 0);
    EXPECT_GT(g.gainLeft.target[0], 0.0f);
    EXPECT_EQ(g.gainRight.target[0], 0.0f);
    EXPECT_EQ(g.gainLeft.target[1], 0.0f);
    EXPECT_GT(g.gainRight.target[1], 0.0f);
    EXPECT_GT(difference(wide.left, wide.right), 0.3);

    // One voice a note is centred whatever the spread.
    SoltraTG mono;
    initProgram(mono);
    mono.SetProgParameter(kUnisonSpread, 1.0f, false);
    const Stereo centred = play(mono, 57, 0.1);
    EXPECT_EQ(mono.VoiceGroup(0).panSlot[0], 1);
    EXPECT_EQ(difference(centred.left, centred.right), 0.0);
    EXPECT_GT(rms(centred.left), 0.001);
}

// Every waveform of VCO 1 sounds at the note's pitch with its own spectrum; step 4 is a sine.
TEST(SoltraTGSound, EveryWaveformPlaysItsPitch) {
    struct Case {
        int waveform;
        double h2min, h2max, h3min, h3max;
    };
    const Case cases[] = {{0, 0.0, 0.03, 0.06, 0.16}, // triangle: weak odd harmonics
                          {1, 0.4, 0.6, 0.25, 0.42},  // saw: 1/2, 1/3
                          {2, 0.0, 2.0, 0.0, 2.0},    // PWM: moving width
                          {3, 0.0, 0.05, 0.25, 0.42}, // PW 0.5: a square
                          {4, 0.0, 0.02, 0.0, 0.02}}; // sine
    for (const Case& c : cases) {
        SoltraTG tg;
        initProgram(tg);
        tg.SetProgParameter(kVco1Wave, float(c.waveform) / 4.0f, false);
        tg.SetProgParameter(kPwWidth, 0.5f, false);
        const Stereo x = play(tg, 69, 0.6);
        for (float v : x.left)
            ASSERT_TRUE(std::isfinite(v));
        EXPECT_GT(rms(x.left), 0.001) << "waveform " << c.waveform;
        EXPECT_NEAR(measuredFrequency(x.left, 440.0), 440.0, 0.5) << "waveform " << c.waveform;
        const double h2 = harmonic(x.left, 440.0, 2), h3 = harmonic(x.left, 440.0, 3);
        EXPECT_GE(h2, c.h2min) << "waveform " << c.waveform;
        EXPECT_LE(h2, c.h2max) << "waveform " << c.waveform;
        EXPECT_GE(h3, c.h3min) << "waveform " << c.waveform;
        EXPECT_LE(h3, c.h3max) << "waveform " << c.waveform;
    }
}

// Plain, and every type in DOUBLE and SINGLE: each sounds and no two sound alike.
TEST(SoltraTGSound, EveryOscillatorModeSoundsAndEachDiffers) {
    std::vector<std::vector<float>> sounds;
    for (int mode = -1; mode < 8; ++mode) {
        SoltraTG tg;
        initProgram(tg);
        tg.SetProgParameter(kVco2Level, 1.0f, false);
        tg.SetProgParameter(kVco3Level, 0.6f, false);
        tg.SetProgParameter(kVco4Level, 0.6f, false);
        tg.SetProgParameter(kVco2Semi, 31.0f / 48.0f, false); // seven semitones up
        tg.SetProgParameter(kVcoModulation, mode >= 0 ? 1.0f : 0.0f, false);
        tg.SetProgParameter(kVcoModType, float(std::max(mode, 0) / 2) / 3.0f, false);
        tg.SetProgParameter(kVcoModMode, float(std::max(mode, 0) % 2), false);
        tg.SetProgParameter(kXModInt, 0.5f, false);
        tg.SetProgParameter(kFmInt, 0.1f, false); // moves the slaves, VCO 3 too in SINGLE
        const Stereo x = play(tg, 57, 0.3);
        for (float v : x.left)
            ASSERT_TRUE(std::isfinite(v));
        EXPECT_GT(rms(x.left), 0.001) << "mode " << mode;
        sounds.push_back(x.left);
    }
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b)
            EXPECT_GT(difference(sounds[a], sounds[b]), 0.05)
                << "modes " << int(a) - 1 << " and " << int(b) - 1;
}

// Note 69 sounds at 440 Hz through every filter type, "SR4" and "VQ40" included.
class SoltraTGFilterTypeTest : public testing::TestWithParam<int> {};

TEST_P(SoltraTGFilterTypeTest, Note69SoundsAt440Hz) {
    SoltraTG tg;
    initProgram(tg);
    tg.SetProgParameter(kFilterType, float(GetParam()) / 5.0f, false);
    if (GetParam() == SoltraTG::kHPF)
        tg.SetProgParameter(kCutoff, 0.3f, false);
    else if (GetParam() == SoltraTG::kBPF)
        tg.SetProgParameter(kCutoff, 0.55f, false);
    const Stereo x = play(tg, 69, 0.6);
    for (float v : x.left)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_GT(rms(x.left), 0.001);
    EXPECT_NEAR(measuredFrequency(x.left, 440.0), 440.0, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Types, SoltraTGFilterTypeTest, testing::Values(0, 1, 2, 3, 4, 5));

// A voice given a new note while it still sounds fades out, then restarts on its own with
// the new note; the restart keeps the oscillator phases, in VPM mode too.
TEST(SoltraTGVoices, RestartedVoiceTakesTheNewNoteAndKeepsItsPhases) {
    SoltraTG tg;
    initProgram(tg);
    tg.SetProgParameter(kTotalVoices, 0.0f, false); // one voice
    tg.SetProgParameter(kVcoModulation, 1.0f, false);
    tg.SetProgParameter(kVcoModType, 1.0f, false); // VPM
    play(tg, 60, 0.1);
    const auto& g = tg.VoiceGroup(0);
    int32_t phases[4];
    for (int k = 0; k < 4; ++k)
        phases[k] = g.vcoPhase[k][0];
    tg.SetVoice(0, 62, 100, 1, 0.0f, 1, 15);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(g.vcoPhase[k][0], phases[k]) << k;
    EXPECT_EQ(g.note[0], 62);

    tg.NoteOn(64, 100);
    Stereo more{std::vector<float>(2205), std::vector<float>(2205)};
    renderInto(tg, more.left, more.right);
    EXPECT_EQ(g.note[0], 64);
    EXPECT_EQ(g.activeMask & 1u, 1u);
    EXPECT_EQ(g.ampEgState[0], SoltraTG::kEgDecay);
    EXPECT_GT(rms(more.left), 0.001);
}

TEST(SoltraTGNotes, PolyTurningIntoChordMemoryTakesTheHeldKeys) {
    SoltraTG tg;
    initProgram(tg);
    char stored[128] = {};
    stored[48] = stored[55] = 127;
    tg.SetChordMemory(stored);
    Stereo block{std::vector<float>(64), std::vector<float>(64)};
    // With no key down the program's chord stays.
    tg.SetProgParameter(kKeyAssign, 0.0f, false);
    renderInto(tg, block.left, block.right);
    EXPECT_EQ(tg.ChordMemory().Count(), 2);
    EXPECT_EQ(tg.ChordMemory().RootKey(), 48);

    // With keys down (one held only by the damper) they become the chord, in key order.
    tg.SetProgParameter(kKeyAssign, 1.0f, false);
    renderInto(tg, block.left, block.right);
    tg.NoteOn(64, 100);
    tg.NoteOn(60, 90);
    tg.SetProgParameter(kDamper, 1.0f, false);
    tg.NoteOn(67, 80);
    tg.NoteOff(67);
    tg.SetProgParameter(kKeyAssign, 0.0f, false);
    renderInto(tg, block.left, block.right);
    const auto& chord = tg.ChordMemory();
    ASSERT_EQ(chord.Count(), 3);
    const int keys[3] = {60, 64, 67}, velocities[3] = {90, 100, 80};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chord.At(i).key, keys[i]);
        EXPECT_EQ(chord.At(i).velocity, velocities[i]);
    }
}

// A bend message moves "Pitch Bend" (0..1) around its centre 0.5, and the note with it.
TEST(SoltraTGNotes, PitchBendMessagesMoveTheBendRowAroundItsCentre) {
    struct Case {
        uint8_t lsb, msb;
        float row;
    };
    for (const Case c :
         {Case{0x7F, 0x7F, 1.0f}, Case{0x00, 0x40, 0.5f}, Case{0x00, 0x00, 0.0f}, Case{0x00, 0x60, 0.75f}}) {
        SoltraTG tg;
        initProgram(tg);
        tg.MidiEvents(0xE0, c.lsb, c.msb, 0);
        const Stereo x = play(tg, 69, 0.6);
        EXPECT_NEAR(tg.ProgParam(105).value, c.row, 1e-4f) << int(c.msb);
        const double f = 440.0 * std::exp2(2.0 * (2.0 * c.row - 1.0) / 12.0); // "Bend Range" 2
        EXPECT_NEAR(measuredFrequency(x.left, f), f, 0.5) << int(c.msb);
    }
}

TEST(SoltraTGNotes, SuspendStopsEverySoundAndResetsTheControllers) {
    SoltraTG tg;
    initProgram(tg);
    tg.MidiEvents(0xE0, 0x7F, 0x7F, 0);
    play(tg, 60, 0.1);
    EXPECT_GT(tg.ProgParam(105).value, 0.9f);
    tg.Suspend();
    EXPECT_EQ(tg.PlayingVoices().count(), 0);
    EXPECT_FLOAT_EQ(tg.ProgParam(105).value, 0.5f);
    Stereo tail{std::vector<float>(2205), std::vector<float>(2205)};
    renderInto(tg, tail.left, tail.right);
    EXPECT_LT(rms(std::vector<float>(tail.left.begin() + 1000, tail.left.end())), 1e-6);
}

} // namespace
