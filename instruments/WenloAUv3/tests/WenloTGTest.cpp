// The Wenlo tone generator: VPM pairs (harmonic ratio and pitch-scaled depth, heard in the
// spectrum), every oscillator mode and filter type, voice counts, voice start and restart,
// tuning, chord memory and the saturating output stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "HespaAUv3/HespaParameterTables.h"
#include "WenloAUv3/WenloTG.h"
#include "synth/DcBlocker.h"
#include "synth/SynthOutputStage.h"

namespace {

using velmar::sorvik::plugin::hespa::HespaParameterTables;
using velmar::sorvik::plugin::wenlo::WenloTG;

constexpr double kRate = 44100.0;
constexpr int kTgSine = 4;

float normalisedDefault(int row) {
    const auto d = HespaParameterTables::ProgRow(row);
    return d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f;
}

void setInt(WenloTG& tg, int row, int value) {
    const auto d = HespaParameterTables::ProgRow(row);
    tg.SetProgParameter(row, (float(value) - d.min) / (d.max - d.min), false);
}

// The description table's defaults (the Init program).
void initProgram(WenloTG& tg) {
    for (int i = 0; i < WenloTG::kProgParams; ++i)
        tg.SetProgParameter(i, normalisedDefault(i), false);
    for (int i = 0; i < WenloTG::kGlobalParams; ++i) {
        const auto& d = HespaParameterTables::sm_amGlobalParamDesc[i];
        tg.SetGlobalParameter(i, d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f, false);
    }
}

// One VPM pair heard: VCO 1 (sine) modulated by VCO 2 (sine) at harmonic h with the depth
// level `depth`; VCO 3 and VCO 4 silent, filter open.
void vpmPair(WenloTG& tg, int harmonic, float depth) {
    initProgram(tg);
    tg.SetProgParameter(36, 1.0f, false); // VCO Modulation
    setInt(tg, 37, WenloTG::kModTypeVPM);
    setInt(tg, 1, kTgSine);
    setInt(tg, 5, kTgSine);
    setInt(tg, 6, harmonic);
    tg.SetProgParameter(3, 1.0f, false);
    tg.SetProgParameter(7, depth, false);
    tg.SetProgParameter(11, 0.0f, false);
    tg.SetProgParameter(15, 0.0f, false);
    tg.SetProgParameter(103, 0.5f, false); // linear level curve
}

void run(WenloTG& tg, int frames, std::vector<float>* left = nullptr) {
    std::vector<float> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += 512) {
        const int n = std::min(512, frames - at);
        float* outs[2] = {l.data() + at, r.data() + at};
        tg.ProcessReplacing(nullptr, outs, n);
    }
    if (left != nullptr)
        left->insert(left->end(), l.begin(), l.end());
}

std::vector<float> play(WenloTG& tg, int note, double seconds) {
    run(tg, 64);
    tg.NoteOn(note, 100);
    std::vector<float> x;
    run(tg, int(seconds * kRate), &x);
    return x;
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

double rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x)
        sum += double(v) * double(v);
    return std::sqrt(sum / double(x.size()));
}

// Level of harmonic h of f0 relative to the fundamental.
double harmonic(const std::vector<float>& x, double f0, int h) {
    const size_t start = size_t(0.2 * kRate);
    return std::abs(component(x, start, 8192, h * f0)) / std::abs(component(x, start, 8192, f0));
}

// The modulator's increment is its harmonic times the carrier's, held at half a cycle per
// sample (2^31 - 1) where the product would pass it.
TEST(WenloTGVpm, ModulatorRunsAtItsHarmonicOfTheCarrier) {
    struct Case {
        int note;
        int semitone;
        double ratio;
    };
    const Case cases[] = {{48, 0, 0.5}, {48, -7, 0.5},  {48, 1, 1.0},
                          {48, 3, 3.0}, {48, 24, 24.0}, {100, 24, 24.0}};
    for (const Case& c : cases) {
        WenloTG tg;
        vpmPair(tg, c.semitone, 0.5f);
        setInt(tg, 14, c.semitone); // the second pair, VCO 4 over VCO 3
        play(tg, c.note, 0.01);
        const auto& g = tg.VoiceGroup(0);
        for (int carrier : {0, 2}) {
            const double product = std::trunc(c.ratio * g.vcoIncrement[carrier][0]);
            EXPECT_EQ(g.vcoIncrement[carrier + 1][0], int32_t(std::min(product, 2147483647.0)))
                << "note " << c.note << " semitone " << c.semitone << " carrier " << carrier;
        }
    }
    WenloTG high;
    vpmPair(high, 24, 0.5f);
    play(high, 100, 0.01);
    EXPECT_EQ(high.VoiceGroup(0).vcoIncrement[1][0], 2147483647);
}

TEST(WenloTGVpm, DepthFollowsTheCarrierPitchUpToAbout172Hz) {
    EXPECT_NEAR(WenloTG::DepthFactor(int32_t(WenloTG::noteTable_[48])), 0.38f, 0.005f);
    EXPECT_FLOAT_EQ(WenloTG::DepthFactor(1 << 24), 0.5f); // 172.3 Hz
    EXPECT_FLOAT_EQ(WenloTG::DepthFactor(int32_t(WenloTG::noteTable_[72])), 0.5f);
    for (int note : {36, 48, 72}) {
        WenloTG tg;
        vpmPair(tg, 1, 0.8f);
        play(tg, note, 0.01);
        const auto& g = tg.VoiceGroup(0);
        EXPECT_FLOAT_EQ(g.vcoLevel[1].target[0], 0.8f * WenloTG::DepthFactor(g.vcoIncrement[0][0])) << note;
        EXPECT_FLOAT_EQ(g.vcoLevel[0].target[0], 1.0f) << note;
    }
}

// Depth 0 leaves a pure sine; depth brings in sidebands spaced by the modulator's
// frequency: harmonic 1 fills every harmonic, harmonic 2 only the odd ones. (A depth
// level of 0.02 deviates the carrier by about its own frequency.)
TEST(WenloTGVpm, HarmonicsAndDepthShapeTheSpectrum) {
    const double f0 = 220.0;
    WenloTG pure;
    vpmPair(pure, 1, 0.0f);
    const std::vector<float> sine = play(pure, 57, 0.7);
    EXPECT_NEAR(measuredFrequency(sine, f0), f0, 0.5);
    EXPECT_LT(harmonic(sine, f0, 2), 0.01);
    EXPECT_LT(harmonic(sine, f0, 3), 0.01);

    WenloTG one;
    vpmPair(one, 1, 0.02f);
    const std::vector<float> full = play(one, 57, 0.7);
    EXPECT_NEAR(measuredFrequency(full, f0), f0, 0.5);
    EXPECT_GT(harmonic(full, f0, 2), 0.3);
    EXPECT_GT(harmonic(full, f0, 3), 0.05);

    WenloTG two;
    vpmPair(two, 2, 0.02f);
    const std::vector<float> odd = play(two, 57, 0.7);
    EXPECT_LT(harmonic(odd, f0, 2), 0.01);
    EXPECT_GT(harmonic(odd, f0, 3), 0.2);

    // More depth, brighter sound.
    WenloTG deeper;
    vpmPair(deeper, 1, 0.05f);
    EXPECT_GT(harmonic(play(deeper, 57, 0.7), f0, 3), 2.0 * harmonic(full, f0, 3));
}

// Plain, the three modulation types in DOUBLE and SINGLE, and VPM: each sounds and no two
// sound alike.
TEST(WenloTGModes, EveryOscillatorModeSoundsAndDiffersFromTheOthers) {
    struct Mode {
        bool on;
        int type;
        int single;
    };
    const Mode modes[] = {{false, 0, 0}, {true, 0, 0}, {true, 0, 1}, {true, 1, 0},
                          {true, 1, 1},  {true, 2, 0}, {true, 2, 1}, {true, 3, 0}};
    std::vector<std::vector<float>> sounds;
    for (const Mode& m : modes) {
        WenloTG tg;
        initProgram(tg);
        tg.SetProgParameter(36, m.on ? 1.0f : 0.0f, false);
        setInt(tg, 37, m.type);
        setInt(tg, 38, m.single);
        tg.SetProgParameter(39, 0.6f, false);
        setInt(tg, 6, 7);
        setInt(tg, 10, 5);
        setInt(tg, 14, 12);
        const std::vector<float> x = play(tg, 45, 0.3);
        for (float v : x)
            ASSERT_TRUE(std::isfinite(v));
        EXPECT_GT(rms(x), 0.01) << "type " << m.type << " single " << m.single;
        sounds.push_back(x);
    }
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b) {
            double diff = 0.0, energy = 0.0;
            for (size_t i = 0; i < sounds[a].size(); ++i) {
                diff += std::fabs(double(sounds[a][i]) - double(sounds[b][i]));
                energy += std::fabs(double(sounds[a][i])) + std::fabs(double(sounds[b][i]));
            }
            EXPECT_GT(diff, 0.05 * energy) << "modes " << a << " and " << b;
        }
}

// The fifth waveform is a sine in the plain and modulation kernels too, not silence.
TEST(WenloTGModes, SineWaveformSoundsInTuneWithoutVpm) {
    for (int type = -1; type < 3; ++type) {
        WenloTG tg;
        initProgram(tg);
        tg.SetProgParameter(36, type >= 0 ? 1.0f : 0.0f, false);
        setInt(tg, 37, std::max(type, 0));
        for (int row : {1, 5, 9, 13})
            setInt(tg, row, kTgSine);
        for (int row : {7, 11, 15})
            tg.SetProgParameter(row, 0.0f, false);
        const std::vector<float> x = play(tg, 69, 0.6);
        EXPECT_GT(rms(x), 0.01) << "type " << type;
        EXPECT_NEAR(measuredFrequency(x, 440.0), 440.0, 0.5) << "type " << type;
        EXPECT_LT(harmonic(x, 440.0, 2), 0.02) << "type " << type;
    }
}

class WenloTGFilterTypeTest : public testing::TestWithParam<int> {};

TEST_P(WenloTGFilterTypeTest, Note69SoundsAt440Hz) {
    WenloTG tg;
    initProgram(tg);
    setInt(tg, 101, GetParam());
    for (int row : {7, 11, 15})
        tg.SetProgParameter(row, 0.0f, false);
    if (GetParam() == WenloTG::kHPF)
        tg.SetProgParameter(24, 0.3f, false);
    else if (GetParam() == WenloTG::kBPF)
        tg.SetProgParameter(24, 0.55f, false);
    const std::vector<float> x = play(tg, 69, 0.6);
    for (float v : x)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_GT(rms(x), 0.005);
    EXPECT_NEAR(measuredFrequency(x, 440.0), 440.0, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Types, WenloTGFilterTypeTest, testing::Values(0, 1, 2, 3, 4, 5));

TEST(WenloTGVoices, VoiceCountsFollowTotalUnisonAndKeyAssignMode) {
    struct Case {
        int total, unison, mode;
        int notes, voices, groups;
    };
    const Case cases[] = {
        {128, 16, 3, 8, 128, 32}, // poly: 8 notes of 16
        {4, 8, 3, 1, 4, 1},       // unison above total: one note of all voices
        {32, 4, 1, 1, 4, 1},      // UNISON: one note
        {32, 1, 0, 32, 32, 8},    // CHORD MEMORY: as many notes as fit, whatever the chord
        {30, 4, 2, 7, 28, 7},     // ORIGINAL POLY: whole notes only
        {1, 1, 3, 1, 1, 1},
    };
    for (const Case& c : cases) {
        WenloTG tg;
        initProgram(tg);
        setInt(tg, 88, c.total);
        run(tg, 16);
        setInt(tg, 89, c.unison);
        setInt(tg, 58, c.mode);
        run(tg, 16);
        EXPECT_EQ(tg.Notes(), c.notes) << c.total << "/" << c.unison;
        EXPECT_EQ(tg.VoicesInUse(), c.voices) << c.total << "/" << c.unison;
        EXPECT_EQ(tg.VoiceGroupsInUse(), c.groups) << c.total << "/" << c.unison;
    }
}

TEST(WenloTGVoices, VpmNoteStartsFromPhaseZeroWhileFreeOscillatorsRunOn) {
    for (const bool vpm : {true, false}) {
        WenloTG tg;
        vpmPair(tg, 2, 0.5f);
        tg.SetProgParameter(36, vpm ? 1.0f : 0.0f, false);
        tg.SetProgParameter(35, 0.0f, false); // short release
        play(tg, 60, 0.05);
        tg.NoteOff(60);
        run(tg, int(0.3 * kRate));
        ASSERT_EQ(tg.VoiceGroup(0).activeMask, 0u);
        tg.NoteOn(60, 100);
        int zeros = 0;
        for (int k = 0; k < 4; ++k)
            zeros += tg.VoiceGroup(0).vcoPhase[k][0] == 0 ? 1 : 0;
        EXPECT_EQ(zeros, vpm ? 4 : 0);
    }
}

// With one voice, a new note damps the sounding one within a control period and then
// starts it with the new note and velocity.
TEST(WenloTGVoices, RetriggeredVoiceDampsThenRestartsWithTheParkedNote) {
    WenloTG tg;
    initProgram(tg);
    setInt(tg, 88, 1);
    play(tg, 60, 0.1);
    tg.NoteOn(64, 90);
    const auto& g = tg.VoiceGroup(0);
    EXPECT_EQ(g.ampEgState[0], WenloTG::kEgRestart);
    EXPECT_EQ(g.pendingNote[0], 64);
    int damped = -1;
    int restarted = -1;
    for (int i = 0; i < 200 && restarted < 0; ++i) {
        run(tg, 1);
        if (damped < 0 && g.ampEgState[0] == WenloTG::kEgRestart && g.ampEgLevel[0] == 0.0f)
            damped = i;
        if (g.note[0] == 64 && g.ampEgState[0] <= WenloTG::kEgDecay)
            restarted = i;
    }
    ASSERT_GE(damped, 0);
    EXPECT_LT(damped, 64);
    EXPECT_GT(restarted, damped);
    EXPECT_LE(restarted - damped, 64);
    EXPECT_EQ(g.velocity[0], 90);
    EXPECT_GT(g.ampEgLevel[0], 0.0f);
}

TEST(WenloTGVoices, NoteOnWithVelocityZeroReleasesTheNote) {
    WenloTG tg;
    initProgram(tg);
    play(tg, 60, 0.05);
    ASSERT_EQ(tg.VoiceGroup(0).ampEgState[0], WenloTG::kEgDecay);
    tg.NoteOn(60, 0);
    EXPECT_EQ(tg.VoiceGroup(0).ampEgState[0], WenloTG::kEgRelease);
    EXPECT_EQ(tg.PlayingVoices().count(), 0);
}

TEST(WenloTGTuning, PureMajorOnDKeepsDAndLowersFSharp) {
    struct Case {
        int note;
        float offset;
    };
    for (const Case c : {Case{62, 0.0f}, Case{66, -14.0f / 99.0f}, Case{69, 2.0f / 99.0f}}) {
        WenloTG tg;
        initProgram(tg);
        tg.SetGlobalParameter(1, 2.0f / 15.0f, false); // Pure Major
        tg.SetGlobalParameter(2, 2.0f / 11.0f, false); // key D
        play(tg, c.note, 0.01);
        EXPECT_FLOAT_EQ(tg.VoiceGroup(0).pitchTarget[0][0], float(c.note) + c.offset) << c.note;
    }
}

TEST(WenloTGChordMemory, ChordPlaysFromTheKeyAndLeavesTheVoiceCountsAlone) {
    WenloTG tg;
    initProgram(tg);
    setInt(tg, 58, 0); // CHORD MEMORY
    run(tg, 16);
    const int notes = tg.Notes();
    char chord[128] = {};
    chord[48] = 100;
    chord[52] = 100;
    chord[55] = 100;
    ASSERT_TRUE(tg.SetChordMemory(chord));
    EXPECT_FALSE(tg.SetChordMemory(nullptr));
    EXPECT_EQ(tg.Notes(), notes);
    play(tg, 60, 0.05);
    std::vector<int> sounding;
    for (int v = 0; v < 4; ++v)
        if ((tg.VoiceGroup(0).activeMask & (1u << v)) != 0)
            sounding.push_back(tg.VoiceGroup(0).note[v]);
    std::sort(sounding.begin(), sounding.end());
    EXPECT_EQ(sounding, (std::vector<int>{60, 64, 67}));
}

// 4 x "Master Volume", then linear to 0.5, a knee to 0.75 at 1 and flat beyond.
TEST(WenloTGOutput, GainThenSaturatingCurve) {
    WenloTG tg;
    initProgram(tg);
    tg.SetProgParameter(96, 0.5f, false); // 4 x 0.5^2: gain 1
    const float in[6] = {0.25f, -0.25f, 0.75f, -0.75f, 1.0f, 3.0f};
    float out[2][6];
    const float* inputs[2] = {in, in};
    float* outputs[2] = {out[0], out[1]};
    // The gain ramps in over 64 frames, however the calls split them; the output stage's
    // high-pass comes first, so the curve shapes what it leaves of the input.
    velmar::sorvik::plugin::synth::DcBlocker blocker;
    float centred[2][6];
    for (int call = 0; call < 12; ++call) {
        tg.PostProcessReplacing(inputs, outputs, 6);
        std::copy(in, in + 6, centred[0]);
        std::copy(in, in + 6, centred[1]);
        float* channels[2] = {centred[0], centred[1]};
        blocker.Process(channels, 6);
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(out[0][i],
                        velmar::sorvik::plugin::synth::SynthOutputStage::limitChannel(centred[0][i]))
            << in[i];
    EXPECT_FLOAT_EQ(velmar::sorvik::plugin::synth::SynthOutputStage::limitChannel(0.75f), 0.6875f);
    EXPECT_FLOAT_EQ(velmar::sorvik::plugin::synth::SynthOutputStage::limitChannel(3.0f), 0.75f);
    tg.SetOutputMute(true);
    for (int call = 0; call < 12; ++call)
        tg.PostProcessReplacing(inputs, outputs, 6);
    EXPECT_EQ(out[1][5], 0.0f);
}

} // namespace
