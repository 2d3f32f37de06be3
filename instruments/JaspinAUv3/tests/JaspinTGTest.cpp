// The Jaspin tone generator: its kernel sets, the sound of every filter type and oscillator
// mode, the master/slave pairs, its voice update (envelopes, pitch terms, patches) and its
// voice start (tunings, legato, restarting a sounding voice), and the six arpeggiator ranges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "JaspinAUv3/JaspinKernels.h"
#include "JaspinAUv3/JaspinParameterTables.h"
#include "JaspinAUv3/JaspinTG.h"

namespace {

using velmar::sorvik::plugin::jaspin::JaspinKernels;
using velmar::sorvik::plugin::jaspin::JaspinParameterTables;
using velmar::sorvik::plugin::jaspin::JaspinTG;

constexpr double kRate = 44100.0;
constexpr int kPortable = 0; // a vector type without vector kernels

enum Row : int {
    kVco1Wave = 1,
    kVco1Level = 3,
    kVco2Semi = 6,
    kVco2Level = 7,
    kVco3Level = 11,
    kVco4Level = 15,
    kPortamento = 16,
    kDetune = 17,
    kVcfCutoff = 24,
    kVcfResonance = 25,
    kVcaAttack = 32,
    kVcaDecay = 33,
    kVcaSustain = 34,
    kVcaRelease = 35,
    kVcoModulation = 36,
    kVcoModType = 37,
    kVcoModMode = 38,
    kXModInt = 39,
    kMg2Frequency = 50,
    kTrigger = 56,
    kKeyAssign = 58,
    kArpRange = 60,
    kArpMode = 61,
    kArpSwitch = 62,
    kPatch1Src = 64,
    kPatch1Dest = 72,
    kPatch1Int = 80,
    kTotalVoices = 88,
    kVcfType = 101,
    kVcaEgMode = 107,
};

// A row in its display units ("VCO 2 Semitone" -24..24, levels 0..10, list rows by choice).
float normalised(int row, float value) {
    const auto d = JaspinParameterTables::ProgRow(row);
    return d.max > d.min ? (value - d.min) / (d.max - d.min) : 0.0f;
}

void set(JaspinTG& tg, int row, float value) {
    tg.SetProgParameter(row, normalised(row, value), false);
}

// The Init program: the description table's defaults.
void initProgram(JaspinTG& tg) {
    for (int i = 0; i < JaspinTG::kProgParams; ++i) {
        const auto d = JaspinParameterTables::ProgRow(i);
        tg.SetProgParameter(i, normalised(i, d.def), false);
    }
    for (int i = 0; i < JaspinTG::kGlobalParams; ++i) {
        const auto& d = JaspinParameterTables::sm_amGlobalParamDesc[i];
        tg.SetGlobalParameter(i, d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f, false);
    }
}

// One saw on VCO 1, the others silent, no detune.
void singleSaw(JaspinTG& tg) {
    initProgram(tg);
    for (int row : {kVco2Level, kVco3Level, kVco4Level})
        set(tg, row, 0);
    set(tg, kDetune, 0);
}

void run(JaspinTG& tg, int frames) {
    std::vector<float> l(size_t(std::max(frames, 1))), r(l.size());
    for (int at = 0; at < frames; at += 256) {
        float* outs[2] = {l.data(), r.data()};
        tg.ProcessReplacing(nullptr, outs, std::min(256, frames - at));
    }
}

std::vector<float> render(JaspinTG& tg, int note, double seconds, int velocity = 100) {
    run(tg, 64);
    tg.NoteOn(note, velocity);
    const int frames = int(seconds * kRate);
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += 512) {
        float* outs[2] = {left.data() + at, right.data() + at};
        tg.ProcessReplacing(nullptr, outs, std::min(512, frames - at));
    }
    return left;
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

// The amplitude of a sinusoid at f in the steady part (0.2 s on).
double amplitudeAt(const std::vector<float>& x, double f) {
    const size_t n = 8192;
    return 4.0 * std::abs(component(x, size_t(0.2 * kRate), n, f)) / double(n);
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

double incrementRatio(const JaspinTG& tg, int vco, int reference) {
    const auto& g = tg.VoiceGroup(0);
    return double(g.vcoIncrement[vco][0]) / double(g.vcoIncrement[reference][0]);
}

TEST(JaspinTG, InstallsTheKernelSetOfItsProcessorKind) {
    for (int type : {kPortable, 3}) {
        JaspinTG tg(type);
        for (int slot = 0; slot < JaspinKernels::kVcoModeSlots; ++slot)
            EXPECT_EQ(tg.OscillatorKernel(slot), JaspinKernels::OscillatorKernelFor(type, slot)) << slot;
        EXPECT_EQ(tg.VoiceKernelInUse(), JaspinKernels::VoiceKernelFor(type));
    }
}

// Note 69 sounds at 440 Hz through every filter type, each with its own spectrum.
TEST(JaspinTG, EveryFilterTypeSoundsAtThePitchOfTheNote) {
    std::vector<std::vector<float>> sounds;
    for (int type = 0; type < 6; ++type) {
        JaspinTG tg;
        singleSaw(tg);
        set(tg, kVcfType, float(type));
        set(tg, kVcfCutoff, type == 2 ? 3.0f : (type == 3 ? 5.5f : 6.0f));
        set(tg, kVcfResonance, 5);
        const std::vector<float> x = render(tg, 69, 0.6);
        for (float v : x)
            ASSERT_TRUE(std::isfinite(v));
        EXPECT_GT(rms(x), 0.005) << "type " << type;
        EXPECT_NEAR(measuredFrequency(x, 440.0), 440.0, 0.5) << "type " << type;
        sounds.push_back(x);
    }
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b) {
            double diff = 0.0;
            for (size_t i = 0; i < sounds[a].size(); ++i)
                diff += std::fabs(double(sounds[a][i]) - double(sounds[b][i]));
            EXPECT_GT(diff / double(sounds[a].size()), 0.003) << "types " << a << " and " << b;
        }
}

// With "VCO Modulation" OFF, the vector kernel set still syncs VCO 2 to VCO 1: VCO 2 alone,
// a fifth above a silent VCO 1, sounds at VCO 1's pitch with its harmonics, and nothing at
// its own; the portable set lets it run free.
TEST(JaspinTG, VectorKernelsSyncTheSlaveWhateverVcoModulationSays) {
    const double master = 440.0;
    const double fifth = 440.0 * std::exp2(7.0 / 12.0);
    struct Case {
        int vectorType;
        bool synced;
    };
    for (const Case& c : {Case{3, true}, Case{2, true}, Case{kPortable, false}}) {
        SCOPED_TRACE(c.vectorType);
        JaspinTG tg(c.vectorType);
        initProgram(tg);
        set(tg, kVco1Level, 0);
        set(tg, kVco2Level, 10);
        set(tg, kVco2Semi, 7);
        set(tg, kVco3Level, 0);
        set(tg, kVco4Level, 0);
        set(tg, kDetune, 0);
        set(tg, kVcoModulation, 0);
        const std::vector<float> x = render(tg, 69, 0.5);
        const double atMaster = amplitudeAt(x, master);
        const double atSlave = amplitudeAt(x, fifth);
        if (c.synced) {
            EXPECT_GT(atMaster, 0.005);
            EXPECT_LT(atSlave, 0.1 * atMaster);
            EXPECT_GT(amplitudeAt(x, 3 * master), 0.1 * atMaster); // the synced wave's harmonics
        } else {
            EXPECT_GT(atSlave, 0.005);
            EXPECT_LT(atMaster, 0.1 * atSlave);
        }
    }
}

// "Detune" lowers VCO 2 and raises VCO 4 by up to 0.35 semitone; "Slave VCO Pitch" reaches
// VCO 2 and 4 while "VCO Modulation" is ON, and VCO 3 as well in SINGLE mode.
TEST(JaspinTG, DetuneAndSlavePitchReachTheirOscillators) {
    struct Case {
        const char* what;
        float detune;
        int modulation;
        int mode;                // 0 DOUBLE, 1 SINGLE
        double vco2, vco3, vco4; // semitones from VCO 1
    };
    const Case cases[] = {
        {"full detune", 10, 0, 0, -0.35, 0, 0.35},
        {"slave pitch, modulation off", 0, 0, 0, 0, 0, 0},
        {"slave pitch, DOUBLE", 0, 1, 0, 12, 0, 12},
        {"slave pitch, SINGLE", 0, 1, 1, 12, 12, 12},
    };
    for (const Case& c : cases) {
        JaspinTG tg(kPortable);
        initProgram(tg);
        set(tg, kDetune, c.detune);
        set(tg, kVcoModulation, float(c.modulation));
        set(tg, kVcoModType, 2); // "OSC SYNC"
        set(tg, kVcoModMode, float(c.mode));
        // Velocity (+) at full velocity onto "Slave VCO Pitch" with intensity 2.5: 12 semitones.
        set(tg, kPatch1Src, 1);
        set(tg, kPatch1Dest, 2);
        set(tg, kPatch1Int, 2.5f);
        render(tg, 60, 0.01, 127);
        const double semitones[3] = {c.vco2, c.vco3, c.vco4};
        for (int k = 1; k < 4; ++k)
            EXPECT_NEAR(incrementRatio(tg, k, 0), std::exp2(semitones[k - 1] / 12.0), 1e-3)
                << c.what << ", VCO " << k + 1;
    }
}

TEST(JaspinTG, EveryOscillatorModeSoundsOnBothKernelSets) {
    for (int type : {3, kPortable})
        for (int modType = 0; modType < 4; ++modType)
            for (int mode = 0; mode < 2; ++mode) {
                JaspinTG tg(type);
                initProgram(tg);
                set(tg, kVcoModulation, 1);
                set(tg, kVcoModType, float(modType));
                set(tg, kVcoModMode, float(mode));
                set(tg, kXModInt, 5);
                set(tg, kVco2Semi, 7);
                const std::vector<float> x = render(tg, 57, 0.3);
                for (float v : x)
                    ASSERT_TRUE(std::isfinite(v));
                EXPECT_GT(rms(x), 0.005) << "kernels " << type << " type " << modType << " mode " << mode;
            }
}

TEST(JaspinTG, PcmWaveformIsSilent) {
    JaspinTG tg;
    singleSaw(tg);
    set(tg, kVco1Wave, 4);
    EXPECT_LT(rms(render(tg, 60, 0.3)), 1e-4);
}

TEST(JaspinTG, GateModeSustainsAtFullLevelWhateverTheEnvelope) {
    for (int mode : {1, 0}) {
        JaspinTG tg;
        initProgram(tg);
        set(tg, kVcaAttack, 5);
        set(tg, kVcaDecay, 0);
        set(tg, kVcaSustain, 0);
        set(tg, kVcaEgMode, float(mode));
        render(tg, 60, 1.5);
        if (mode == 1)
            EXPECT_FLOAT_EQ(tg.VoiceGroup(0).ampEgLevel[0], 1.0f);
        else
            EXPECT_LT(tg.VoiceGroup(0).ampEgLevel[0], 0.01f);
    }
}

// Below 0.04 the released level halves at every tick; at 0.001 the voice ends.
TEST(JaspinTG, ReleaseHalvesBelowTheThresholdAndFreesTheLane) {
    JaspinTG tg;
    initProgram(tg);
    set(tg, kVcaRelease, 2);
    render(tg, 60, 0.1);
    tg.NoteOff(60);
    std::vector<float> levels{tg.VoiceGroup(0).ampEgLevel[0]};
    for (int i = 0; i < 44100 && (tg.VoiceGroup(0).activeMask & 1u) != 0; ++i) {
        run(tg, 1);
        if (tg.VoiceGroup(0).ampEgLevel[0] != levels.back())
            levels.push_back(tg.VoiceGroup(0).ampEgLevel[0]);
    }
    EXPECT_EQ(tg.VoiceGroup(0).activeMask & 1u, 0u);
    EXPECT_EQ(tg.PlayingVoices().count(), 0);
    int halvings = 0;
    for (size_t i = 1; i < levels.size(); ++i)
        if (levels[i - 1] < 0.04f && levels[i] > 0.0f) {
            EXPECT_FLOAT_EQ(levels[i], levels[i - 1] / 2.0f);
            ++halvings;
        }
    EXPECT_GE(halvings, 4);
    EXPECT_EQ(levels.back(), 0.0f);
}

TEST(JaspinTG, ScalesOffsetTheTunedPitch) {
    // "Equal Temp Random": successive voice starts from the fresh register.
    JaspinTG random;
    initProgram(random);
    random.SetGlobalParameter(1, 1.0f / 15.0f, false);
    const int expected[] = {-2, -6, 10, -2, -7, 8, -6, 12};
    for (int v = 0; v < 8; ++v) {
        random.NoteOn(60 + v, 100);
        const float offset = random.VoiceGroup(v / 4).pitchTarget[0][v % 4] - float(60 + v);
        EXPECT_NEAR(offset * 99.0f, float(expected[v]), 1e-3f) << "voice " << v;
    }
    // "Pure Major" on D: notes 61 and 1 are degree 11 above the key.
    for (int note : {61, 1}) {
        JaspinTG pure;
        initProgram(pure);
        pure.SetGlobalParameter(1, 2.0f / 15.0f, false);
        pure.SetGlobalParameter(2, 2.0f / 11.0f, false);
        pure.NoteOn(note, 100);
        EXPECT_NEAR(pure.VoiceGroup(0).pitchTarget[0][0] - float(note), -12.0f / 99.0f, 1e-5f) << note;
    }
}

// A legato move keeps the envelope and glides from where the pitch is; a new note on a
// sounding voice cuts it first and starts one tick after the level reached 0.
TEST(JaspinTG, LegatoKeepsTheVoiceAndARestartWaitsForSilence) {
    JaspinTG legato;
    initProgram(legato);
    set(legato, kKeyAssign, 1); // "UNISON"
    set(legato, kTrigger, 1);   // "SINGLE"
    set(legato, kPortamento, 5);
    render(legato, 60, 0.2);
    const float level = legato.VoiceGroup(0).ampEgLevel[0];
    legato.NoteOn(67, 100);
    run(legato, 256);
    const auto& g = legato.VoiceGroup(0);
    EXPECT_EQ(legato.PlayingVoices().count(), 1);
    EXPECT_EQ(g.ampEgState[0], JaspinTG::kEgDecay);
    EXPECT_NEAR(g.ampEgLevel[0], level, 0.05f);
    EXPECT_FLOAT_EQ(g.pitchTarget[0][0], 67.0f);
    EXPECT_GT(g.glideFrom[0][0], 60.0f);
    EXPECT_LT(g.glideFrom[0][0], 66.0f);

    JaspinTG restart;
    initProgram(restart);
    set(restart, kTotalVoices, 1);
    render(restart, 60, 0.2);
    restart.NoteOn(64, 100);
    EXPECT_EQ(restart.VoiceGroup(0).ampEgState[0], JaspinTG::kEgRestart);
    EXPECT_EQ(restart.VoiceGroup(0).note[0], 60);
    run(restart, 200);
    EXPECT_EQ(restart.VoiceGroup(0).note[0], 64);
    EXPECT_NE(restart.VoiceGroup(0).ampEgState[0], JaspinTG::kEgRestart);
}

TEST(JaspinTG, PatchesAddOntoADestinationAndClip) {
    JaspinTG tg;
    initProgram(tg);
    struct Patch {
        int source, destination;
        float intensity;
    };
    // Velocity (+) twice onto "VCF Cutoff", and two patches with "No Assign" on either side.
    const Patch patches[] = {{1, 17, 10}, {1, 17, 5}, {0, 17, 10}, {1, 0, 10}};
    for (int n = 0; n < 4; ++n) {
        set(tg, kPatch1Src + n, float(patches[n].source));
        set(tg, kPatch1Dest + n, float(patches[n].destination));
        set(tg, kPatch1Int + n, patches[n].intensity);
    }
    run(tg, 64);
    tg.NoteOn(60, 64);
    tg.NoteOn(62, 127);
    run(tg, 64);
    EXPECT_NEAR(tg.DestinationValue(17, 0), 1.5f * 64.0f / 127.0f, 1e-5f);
    EXPECT_FLOAT_EQ(tg.DestinationValue(17, 1), 1.0f);
}

TEST(JaspinTG, UnisonSpreadAnalogAndMasterPanpotLeaveTheOutputAlone) {
    const auto renderWith = [](int row, float normalisedValue) {
        JaspinTG tg;
        initProgram(tg);
        tg.SetProgParameter(row, normalisedValue, false);
        return render(tg, 48, 0.2);
    };
    for (int row : {91, 92, 95})
        EXPECT_EQ(renderWith(row, 0.0f), renderWith(row, 1.0f)) << "row " << row;
}

TEST(JaspinTG, ArpRangeHasSixPositions) {
    for (int n = 0; n < 6; ++n) {
        JaspinTG tg;
        EXPECT_FLOAT_EQ(tg.getArpeggiatorRange(float(n) / 5.0f), float(n + 1));
        initProgram(tg);
        set(tg, kArpRange, float(n));
        EXPECT_EQ(tg.ProgParam(kArpRange).intValue, n + 1);
        // One key held, arpeggiated upwards as fast as MG 2 runs: the highest note played
        // lies n octaves above it.
        set(tg, kArpMode, 2); // "UP"
        set(tg, kArpSwitch, 1);
        set(tg, kMg2Frequency, 10);
        run(tg, 64);
        tg.NoteOn(36, 100);
        int highest = 0;
        for (int block = 0; block < 200; ++block) {
            run(tg, 256);
            for (int v = 0; v < 16; ++v)
                if ((tg.VoiceGroup(v / 4).activeMask & (1u << (v % 4))) != 0)
                    highest = std::max(highest, tg.VoiceGroup(v / 4).note[v % 4]);
        }
        EXPECT_EQ(highest, 36 + 12 * n) << "position " << n;
    }
}

// The bender drives "Pitch Bend": its centre leaves the pitch alone, its ends move it by the
// bend range (2 semitones).
TEST(JaspinTG, MidiPitchBendMovesThePitchByTheBendRange) {
    struct Case {
        uint8_t lsb, msb;
        double semitones;
    };
    for (const Case& c : {Case{0x00, 0x40, 0.0}, Case{0x7F, 0x7F, 2.0}, Case{0x00, 0x00, -2.0}}) {
        JaspinTG tg;
        singleSaw(tg);
        run(tg, 64);
        tg.MidiEvents(0xE0, c.lsb, c.msb, 0);
        const std::vector<float> x = render(tg, 69, 0.6);
        const double expected = 440.0 * std::exp2(c.semitones / 12.0);
        EXPECT_NEAR(measuredFrequency(x, expected), expected, 0.5) << c.semitones;
        EXPECT_GT(amplitudeAt(x, expected),
                  10.0 * amplitudeAt(x, 440.0 * std::exp2((c.semitones + 1.0) / 12.0)));
    }
}

TEST(JaspinTG, SuspendStopsTheSoundAndResetsTheControllers) {
    JaspinTG tg;
    initProgram(tg);
    render(tg, 60, 0.1);
    tg.MidiEvents(0xE0, 0x7F, 0x7F, 0);
    run(tg, 64);
    EXPECT_FLOAT_EQ(tg.ProgParam(105).value, 1.0f);
    tg.Suspend();
    EXPECT_EQ(tg.PlayingVoices().count(), 0);
    EXPECT_FLOAT_EQ(tg.ProgParam(105).value, 0.5f);
    run(tg, 2048);
    EXPECT_EQ(tg.VoiceGroup(0).activeMask, 0u);
}

} // namespace
