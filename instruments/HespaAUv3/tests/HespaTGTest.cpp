// The Hespa tone generator: its tables, converters and sound, VCF type by VCF type.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "HespaAUv3/HespaKernels.h"
#include "HespaAUv3/HespaParameterTables.h"
#include "HespaAUv3/HespaTG.h"

namespace {

using velmar::sorvik::plugin::hespa::HespaKernels;
using velmar::sorvik::plugin::hespa::HespaParameterTables;
using velmar::sorvik::plugin::hespa::HespaTG;

// Most tests never set a rate and rely on the generator starting at this one.
constexpr double kRate = 44100.0;

// Maps a row's default into 0..1, so a default of 0 in a range of -24 to 24 would give 0.5. A row
// whose range is a single value gives 0 instead of dividing by zero.
float normalisedDefault(int row) {
    const auto d = HespaParameterTables::ProgRow(row);
    return d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f;
}

// The description table's defaults (the Init program), then the given filter type.
void initProgram(HespaTG& tg, int filterType) {
    for (int i = 0; i < HespaTG::kProgParams; ++i)
        tg.SetProgParameter(i, normalisedDefault(i), false);
    for (int i = 0; i < HespaTG::kGlobalParams; ++i) {
        const auto& d = HespaParameterTables::sm_amGlobalParamDesc[i];
        tg.SetGlobalParameter(i, d.max > d.min ? (d.def - d.min) / (d.max - d.min) : 0.0f, false);
    }
    // Must come after the loop above, which also writes row 101 with its default. The six types
    // are spread over 0..1, so type 4 goes in as 0.8.
    tg.SetProgParameter(101, float(filterType) / 5.0f, false);
}

// Starts a note at velocity 100 and returns the left channel only. The note is never released
// here, so callers can go on processing the held voice or send its note-off themselves.
std::vector<float> render(HespaTG& tg, int note, double seconds) {
    float scratch[2][64];
    float* settle[2] = {scratch[0], scratch[1]};
    // A first block of 64 frames runs before the note and is thrown away, so the new settings have
    // been through one processing call when the note starts.
    tg.ProcessReplacing(nullptr, settle, 64);
    tg.NoteOn(note, 100);
    const int frames = int(seconds * kRate);
    std::vector<float> left(static_cast<size_t>(frames));
    std::vector<float> right(static_cast<size_t>(frames));
    for (int at = 0; at < frames; at += 512) {
        // The last block may be shorter: 0.6 s is 26460 frames, 51 blocks of 512 and one of 348.
        const int n = std::min(512, frames - at);
        float* outs[2] = {left.data() + at, right.data() + at};
        tg.ProcessReplacing(nullptr, outs, n);
    }
    return left;
}

// One Fourier component at frequency f, under a Hann window that keeps neighbouring partials from
// leaking in. The phase is counted from the start of x, not of the window, so a steady tone at
// exactly f gives the same angle wherever the window starts; measuredFrequency depends on this.
std::complex<double> component(const std::vector<float>& x, size_t start, size_t n, double f) {
    std::complex<double> sum;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
        sum += double(x[start + i]) * w *
               std::polar(1.0, -2.0 * std::numbers::pi * f * double(start + i) / kRate);
    }
    return sum;
}

// Finds the frequency from how far the phase at f0 turns between two adjoining windows. A tone at
// 440.5 Hz measured against 440 turns by about 0.584 radians over 8192 samples, which converts
// back to 0.5 Hz. The angle wraps at half a turn, so the result holds only for tones within about
// 2.7 Hz of f0.
double measuredFrequency(const std::vector<float>& x, double f0) {
    const size_t n = 8192;
    // Skips the first 0.2 s, where the note is still settling. With both windows x must hold at
    // least 8820 + 16384 = 25204 samples.
    const size_t start = size_t(0.2 * kRate);
    const double advance = std::arg(component(x, start + n, n, f0) / component(x, start, n, f0));
    return f0 + advance * kRate / (2.0 * std::numbers::pi * double(n));
}

// Averages over the whole buffer, attack included. The buffer must not be empty, or the division
// gives NaN.
double rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x)
        sum += double(v) * double(v);
    return std::sqrt(sum / double(x.size()));
}

// Entries are phase steps per sample for a 32-bit phase that wraps once per cycle, hence 2^32 x
// frequency / rate, rounded down.
TEST(HespaTGTables, NoteTableFollowsTheEqualTemperedPitchAt44k1) {
    EXPECT_EQ(HespaTG::noteTable_[0], 796253u);
    EXPECT_EQ(HespaTG::noteTable_[69], uint32_t(std::floor(4294967296.0 * 440.0 / 44100.0)));
    EXPECT_EQ(HespaTG::noteTable_[69], 42852281u);
    EXPECT_EQ(HespaTG::noteTable_[127], 1221665362u);
    for (int n = 1; n < 128; ++n)
        EXPECT_NEAR(double(HespaTG::noteTable_[size_t(n)]) / double(HespaTG::noteTable_[size_t(n - 1)]),
                    std::exp2(1.0 / 12.0), 1e-6);
}

// Here a cycle is 2048 long, so note 69 at 48000 Hz steps by about 18.77 per sample. The cent
// table holds factors in 1/128 semitone steps (1536 = 12 x 128), so its last entry, about 1.059,
// stops just short of a full semitone.
TEST(HespaTGTables, SemitoneAndCentTablesFollowTheRate) {
    HespaTG tg;
    tg.SetSampleRate(48000.0f);
    const auto& t = tg.ToneTables();
    EXPECT_NEAR(t.fSemiTBL[69], 2048.0 * 440.0 / 48000.0, 1e-4);
    EXPECT_NEAR(t.fSemiTBL[81] / t.fSemiTBL[69], 2.0, 1e-5);
    EXPECT_FLOAT_EQ(t.fCentTBL[0], 1.0f);
    EXPECT_NEAR(t.fCentTBL[127], std::exp2(127.0 / 1536.0), 1e-6);
}

TEST(HespaTGTables, LadderPoleAndAllpassFollowTheCutoff) {
    HespaTG tg;
    const float* lpf = tg.LpfTable();
    const float* apf = tg.ApfTable();
    // Entry 8192 is note 72 (523.25 Hz): the pole of b = 4 - 2 cos w.
    const double w = 2.0 * std::numbers::pi * 523.2511306011972 / kRate;
    const double b = 4.0 - 2.0 * std::cos(w);
    // The smaller root of z^2 - bz + 1, the one inside the unit circle, about 0.928 at this note.
    EXPECT_NEAR(lpf[8192], (b - std::sqrt(b * b - 4.0)) / 2.0, 1e-6);
    // The pole falls with rising cutoff and never below its floor; the allpass stays stable.
    for (int j = 1; j < HespaTG::kFilterSteps; ++j) {
        ASSERT_LE(lpf[j], lpf[j - 1]);
        // The floor is nearly what the formula gives at half the sample rate, where b = 6 and the
        // pole is (6 - sqrt 32) / 2, about 0.17157.
        ASSERT_GE(lpf[j], 0.17157399f);
        ASSERT_TRUE(std::isfinite(apf[j]));
        ASSERT_LE(std::fabs(apf[j]), 1.0f);
    }
    // The feedback limits of "VQ40" and the resonance curve's ends.
    EXPECT_FLOAT_EQ(tg.FeedbackLimitTable()[0], 1.1610008f);
    // The limit drops from 1.161 to 1.001 between entries 88 and 109, so both sides of the drop
    // are pinned.
    EXPECT_FLOAT_EQ(tg.FeedbackLimitTable()[88], 1.161001f);
    EXPECT_FLOAT_EQ(tg.FeedbackLimitTable()[109], 1.001f);
    EXPECT_FLOAT_EQ(tg.FeedbackLimitTable()[128], 1.001f);
    EXPECT_FLOAT_EQ(tg.ResonanceCurveTable()[0], 0.00001f);
    EXPECT_FLOAT_EQ(tg.ResonanceCurveTable()[128], 1.1610008f);
}

TEST(HespaTGTables, ConvertersOfTheParameterRows) {
    HespaTG tg;
    EXPECT_FLOAT_EQ(tg.getTempoSyncBaseNote(2.0f / 9.0f), 36.0f); // "1/2T"
    EXPECT_FLOAT_EQ(tg.getTempoSyncBaseNote(1.0f), 3.0f);
    // The times row is inverted, 16 at 0 and 1 at 1, which is why the macro table writes n times
    // as (16 - n) / 15.
    EXPECT_FLOAT_EQ(tg.getTempoSyncTimes(0.0f), 16.0f);
    EXPECT_FLOAT_EQ(tg.getTempoSyncTimes(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(tg.getArpeggiatorRange(1.0f), 6.0f);
    EXPECT_FLOAT_EQ(tg.getVcfKbdTrack(0.75f), 1.0f);
    // The slope of 1.5 that fits the next line would give 0.999 here, which this comparison
    // rejects, so the converter has to snap to 1.
    EXPECT_FLOAT_EQ(tg.getVcfSr4KbdTrack(0.666f), 1.0f); // the detent
    EXPECT_FLOAT_EQ(tg.getVcfSr4KbdTrack(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(tg.getPotCurveA(0.5f), 0.25f);
    EXPECT_NEAR(tg.getMasterTune(0.5f), 0.0f, 1e-5f);
    // Defaults of the tone generator's own table, and the PCM rows' single step.
    EXPECT_FLOAT_EQ(HespaTG::ProgParamDesc(88).def, 32.0f);
    EXPECT_FLOAT_EQ(HespaTG::ProgParamDesc(17).def, 0.25f);
    EXPECT_FLOAT_EQ(HespaTG::ProgParamDesc(105).def, 0.5f);
    // Even the highest input gives choice 0, as the row has only one.
    tg.SetProgParameter(97, 1.0f, false);
    EXPECT_EQ(tg.ProgParam(97).intValue, 0);
}

// Hespa limits every input to 0..1 (NaN as 0) and sets its ramped rows at once.
TEST(HespaTGTables, RowInputsAreLimitedAndTakenAtOnce) {
    struct Case {
        int row;
        float input;
        float value;
    };
    // Row 94 squares its input, so 0.5 becomes 0.25. Its input 3 must give 1, not 9, which shows
    // that the limit comes before the curve.
    const Case cases[] = {
        {24, 0.25f, 0.25f}, {24, 1.5f, 1.0f}, {24, -0.5f, 0.0f}, {24, std::nanf(""), 0.0f},
        {26, 1.0f, 1.0f},   {26, 2.0f, 1.0f}, {94, 0.5f, 0.25f}, {94, 3.0f, 1.0f},
    };
    HespaTG tg;
    for (const Case& c : cases) {
        // The call returns the limited input and not the converted value: row 94 returns 0.5 while
        // it stores 0.25. NaN is handled apart because min and max would pass it through.
        EXPECT_FLOAT_EQ(tg.SetProgParameter(c.row, c.input, false),
                        std::isnan(c.input) ? 0.0f : std::min(std::max(c.input, 0.0f), 1.0f));
        EXPECT_FLOAT_EQ(tg.ProgParam(c.row).value, c.value) << c.row << " " << c.input;
        EXPECT_FLOAT_EQ(tg.ProgParam(c.row).target, c.value);
        EXPECT_EQ(tg.ProgParam(c.row).ramping, 0);
    }
    // The range of this row is not assumed; an input of 1.5 just has to land where 1.0 does.
    tg.SetGlobalParameter(0, 1.5f, false);
    const float top = tg.GlobalParam(0).value;
    tg.SetGlobalParameter(0, 1.0f, false);
    EXPECT_FLOAT_EQ(tg.GlobalParam(0).value, top);
}

TEST(HespaKernels, WaveformsOfThePhase) {
    // Pulse width 0.5 is a square: the two halves are opposite levels.
    const float high = HespaKernels::Wave(2, int32_t(-0x20000000), 1.0f, 0.0f, 0.5f, false);
    const float low = HespaKernels::Wave(2, int32_t(0x20000000), 1.0f, 0.0f, 0.5f, false);
    EXPECT_NEAR(high, -low, 1e-6f);
    EXPECT_GT(std::fabs(high), 0.9f);
    // The saw is continuous at the wrap (x = +-1) and turns over at x = 0.
    EXPECT_NEAR(HespaKernels::Wave(1, INT32_MAX, 1.0f, 0.0f, 0.0f, false),
                HespaKernels::Wave(1, INT32_MIN, 1.0f, 0.0f, 0.0f, false), 1e-5f);
    // No PCM waveform set: silent outside VPM, a sine in VPM.
    EXPECT_EQ(HespaKernels::Wave(4, 0x10000000, 1.0f, 0.0f, 0.0f, false), 0.0f);
    EXPECT_NEAR(HespaKernels::Wave(4, 0x40000000, 1.0f, 0.0f, 0.0f, true), 0.0f, 1e-4f);
    // The sine is at its peak at phase 0 and crosses zero a quarter of a cycle later, at
    // 0x40000000.
    EXPECT_NEAR(HespaKernels::Wave(4, 0, 1.0f, 0.0f, 0.0f, true), 1.0f, 2e-3f);
    // Noise seeds of neighbouring voices give different patterns.
    uint32_t a = 1, b = 2;
    int differ = 0;
    for (int i = 0; i < 64; ++i)
        differ += HespaKernels::Noise(a) != HespaKernels::Noise(b) ? 1 : 0;
    // A loose bound, since two different patterns may still agree on single draws.
    EXPECT_GT(differ, 8);
}

TEST(HespaKernels, EveryVectorTypeHasAKernelThatSounds) {
    // Types without vector kernels, such as 0, must still get the portable kernel and not null.
    for (int type : {0, 2, 3, 4, 7}) {
        EXPECT_NE(HespaKernels::PlainOscillatorKernel(type), nullptr);
        EXPECT_NE(HespaKernels::VoiceKernelFor(type), nullptr);
    }
    for (int index = 0; index < 9; ++index)
        EXPECT_NE(HespaKernels::OscillatorKernel(index), nullptr);
}

// Note 69 sounds at 440 Hz through every filter type.
class HespaTGFilterTypeTest : public testing::TestWithParam<int> {};

TEST_P(HespaTGFilterTypeTest, Note69SoundsAt440Hz) {
    HespaTG tg;
    initProgram(tg, GetParam());
    // A single saw, the filter open enough to pass the fundamental.
    for (int row : {7, 11, 15})
        tg.SetProgParameter(row, 0.0f, false);
    // The high-pass needs a lower cutoff to let 440 Hz through, and the band-pass one nearer the
    // note; the other types keep the default.
    if (GetParam() == HespaTG::kHPF)
        tg.SetProgParameter(24, 0.3f, false);
    else if (GetParam() == HespaTG::kBPF)
        tg.SetProgParameter(24, 0.55f, false);
    // 0.6 s is long enough for the 25204 samples that measuredFrequency reads.
    const std::vector<float> x = render(tg, 69, 0.6);
    for (float v : x)
        ASSERT_TRUE(std::isfinite(v));
    // Makes sure there is a signal, since the phase of near silence would mean nothing. The pitch
    // tolerance below, 0.5 Hz, is about 2 cents.
    EXPECT_GT(rms(x), 0.005) << "type " << GetParam();
    EXPECT_NEAR(measuredFrequency(x, 440.0), 440.0, 0.5) << "type " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Types, HespaTGFilterTypeTest, testing::Values(0, 1, 2, 3, 4, 5));

TEST(HespaTGModes, EveryOscillatorModeSoundsAndStaysFinite) {
    for (int type = 0; type < 4; ++type) {
        for (int mode = 0; mode < 2; ++mode) {
            // A new generator for each pair, so no voice or filter state carries over from the
            // mode before.
            HespaTG tg;
            initProgram(tg, HespaTG::kSR4);
            tg.SetProgParameter(36, 1.0f, false);
            tg.SetProgParameter(37, float(type) / 3.0f, false);
            tg.SetProgParameter(38, float(mode), false);
            tg.SetProgParameter(39, 0.5f, false);
            // The row covers -24 to 24 semitones, so +7 is (7 + 24) / 48.
            tg.SetProgParameter(6, 31.0f / 48.0f, false); // VCO 2 seven semitones up
            const std::vector<float> x = render(tg, 57, 0.3);
            for (float v : x)
                ASSERT_TRUE(std::isfinite(v));
            EXPECT_GT(rms(x), 0.005) << "type " << type << " mode " << mode;
        }
    }
}

TEST(HespaTGVoices, GateModeSustainsAtFullLevelWhateverTheEnvelope) {
    HespaTG tg;
    initProgram(tg, HespaTG::kSR4);
    tg.SetProgParameter(33, 0.0f, false);  // fastest decay
    tg.SetProgParameter(34, 0.0f, false);  // to sustain 0
    tg.SetProgParameter(107, 1.0f, false); // GATE
    render(tg, 60, 0.3);
    // The first note takes lane 0 of group 0, which the voice tests here read directly.
    EXPECT_FLOAT_EQ(tg.VoiceGroup(0).ampEgLevel[0], 1.0f);
    tg.SetProgParameter(107, 0.0f, false); // EG: the same settings fall silent
    std::vector<float> more(4410);
    for (int i = 0; i < 10; ++i) {
        // Both channels share one buffer because only the envelope level is read. Ten blocks of
        // 441 frames give the held note 0.1 s to decay.
        float* outs[2] = {more.data(), more.data()};
        tg.ProcessReplacing(nullptr, outs, 441);
    }
    EXPECT_LT(tg.VoiceGroup(0).ampEgLevel[0], 0.01f);
}

// "SR4" raises the voice's gain by 1 + 4 x resonance, at most 4, to make up for the
// ladder's loss at high resonance.
TEST(HespaTGVoices, Sr4GainGrowsWithResonanceUpToFour) {
    int resonanceRow = -1;
    for (int i = 0; i < HespaTG::kProgParams; ++i)
        if (std::string(HespaParameterTables::ProgRow(i).name) == "VCF Resonance")
            resonanceRow = i;
    // Stops here if no row has that name, before -1 could be used as a row number.
    ASSERT_GE(resonanceRow, 0);
    const auto gainAt = [&](float resonance) {
        HespaTG tg;
        initProgram(tg, HespaTG::kSR4);
        tg.SetProgParameter(resonanceRow, resonance, false);
        render(tg, 60, 0.3);
        // Reads the ramp's target, the gain the voice is heading for, so the result does not
        // depend on how far the ramp has come.
        return tg.VoiceGroup(0).gainLeft.target[0];
    };
    const float plain = gainAt(0.0f);
    ASSERT_GT(plain, 0.0f);
    // Dividing by the gain at resonance 0 cancels velocity, level and pan and leaves the factor
    // alone: 1 + 4 x 0.25 = 2.
    EXPECT_NEAR(gainAt(0.25f) / plain, 2.0f, 1e-3f);
    EXPECT_NEAR(gainAt(0.5f) / plain, 3.0f, 1e-3f);
    EXPECT_NEAR(gainAt(1.0f) / plain, 4.0f, 1e-3f); // 5, capped at 4
}

// A voice that ends beside a sounding one in its group leaves the output finite through
// every filter type, with the drive up ("VCO Gain" 5).
TEST(HespaTGVoices, EndedLaneBesideASoundingOneStaysSilent) {
    for (int type = 0; type < 6; ++type) {
        HespaTG tg;
        initProgram(tg, type);
        tg.SetProgParameter(102, 0.5f, false);
        // The fastest release, so that note 60 ends well within the second rendered below.
        tg.SetProgParameter(35, 0.0f, false);
        render(tg, 60, 0.05);
        // Note 64 starts before note 60 is released, so the group keeps a sounding voice while
        // lane 0 ends.
        tg.NoteOn(64, 100);
        tg.NoteOff(60);
        const std::vector<float> x = render(tg, 67, 1.0);
        // Confirms that lane 0 really ended and was not taken by a later note; otherwise the
        // finite output would prove nothing about an ended lane.
        ASSERT_EQ(tg.VoiceGroup(0).activeMask & 1u, 0u) << type;
        for (float v : x)
            ASSERT_TRUE(std::isfinite(v)) << "type " << type;
        EXPECT_GT(rms(x), 0.001) << "type " << type;
    }
}

TEST(HespaTGVoices, ReleasedVoiceEndsAndFreesItsLane) {
    HespaTG tg;
    initProgram(tg, HespaTG::kSR4);
    render(tg, 60, 0.1);
    // One voice must be counted before the release, or the empty mask at the end would also pass
    // for a note that never started.
    EXPECT_EQ(tg.PlayingVoices().count(), 1);
    tg.NoteOff(60);
    std::vector<float> tail(4410);
    for (int i = 0; i < 10; ++i) {
        float* outs[2] = {tail.data(), tail.data()};
        tg.ProcessReplacing(nullptr, outs, 441);
    }
    // Init's own release has to finish within these 4410 frames, 0.1 s, for the lane's bit to
    // clear.
    EXPECT_EQ(tg.VoiceGroup(0).activeMask, 0u);
}

} // namespace
