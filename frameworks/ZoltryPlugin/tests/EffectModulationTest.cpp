// The modulation effects and the mechanisms they share: LFO tables, input flush, shelving
// stages, delay-line writes, and what each type does to a test signal.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "EffectFixtures.h"
#include "fx/CQ9fx024Dsp.h"
#include "fx/CQ9fx025Dsp.h"
#include "fx/CQ9fxCHRDsp.h"
#include "fx/CQ9fxFLGDsp.h"
#include "fx/CQ9fxModulation.h"
#include "fx/CQ9fxPHASERDsp.h"
#include "fx/CQ9fxTRMDsp.h"
#include "tests/ZoltryHostFixture.h"

using velmar::q9app::CQ9fx025Dsp;
using velmar::q9app::CQ9fxCHRDsp;
using velmar::q9app::CQ9fxFLGDsp;
using velmar::q9app::CQ9fxModulation;
using velmar::q9app::CQ9fxPHASERDsp;
using velmar::q9app::CQ9fxTRMDsp;
using velmar::q9app::tagQ9fxCHRState;
using namespace zoltry_fx_test;

namespace {

// Samples per second of the effects, equal to the sample rate in their common block. One
// millisecond is 31.25 samples, which the delay figures below build on.
constexpr double kRate = 31250.0;

std::vector<float> Sine(size_t n, double hz, float amplitude) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = amplitude * float(std::sin(2.0 * std::numbers::pi * hz * double(i) / kRate));
    return v;
}

// Magnitude of the component at hz over v[from..to), a whole number of its periods.
double Magnitude(const std::vector<float>& v, double hz, size_t from, size_t to) {
    // Correlating with a cosine and a sine finds the component whatever its phase. A tone of
    // amplitude A sums to A / 2 per sample, hence the factor 2. Over a broken period other
    // components and any constant would leak into the result.
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double a = 2.0 * std::numbers::pi * hz * double(i) / kRate;
        re += v[i] * std::cos(a);
        im += v[i] * std::sin(a);
    }
    return 2.0 * std::hypot(re, im) / double(to - from);
}

// Tones of a whole number of samples per period: 50 and 25.
constexpr double kTone = 625.0;
constexpr double kHighTone = 1250.0;
// 32000 samples hold 640 periods of 50 samples and 1280 periods of 25, so both tones meet
// Magnitude's need for whole periods. A new tone or length has to keep this.
constexpr size_t kMeasured = 32000;

// Share of the power of v's last kMeasured samples outside the tone (never below 0).
double Spread(const std::vector<float>& v, double hz) {
    // The signal must have at least kMeasured samples, or this unsigned subtraction wraps around.
    const size_t from = v.size() - kMeasured;
    double power = 0.0;
    for (size_t i = from; i < v.size(); ++i)
        power += double(v[i]) * v[i];
    power /= double(kMeasured);
    // A sine of amplitude A has the power A * A / 2, so the ratio below is the tone's share of the
    // total and the rest is spread. Silence has no share to divide by and counts as 0.
    const double carrier = Magnitude(v, hz, from, v.size());
    return power > 0.0 ? 1.0 - 0.5 * carrier * carrier / power : 0.0;
}

// The state lies at the start of the work memory, so the reference follows the running DSP and is
// valid only while its memory is. The flanger tests read types 14 and 15 through the same layout.
const tagQ9fxCHRState& ChorusState(const CQ9fxDsp& dsp) {
    return *reinterpret_cast<const tagQ9fxCHRState*>(dsp.GetRam()->work);
}

// The delay line follows directly after the state, as frames of a left and a right float.
const float* ChorusRing(const CQ9fxDsp& dsp) {
    return reinterpret_cast<const float*>(dsp.GetRam()->work + sizeof(tagQ9fxCHRState));
}

// Share of the output's power outside the tone it was fed (0 for a pure delay or gain):
// what modulation spreads into sidebands. The first half-second settles.
double SpreadAroundTone(CQ9fxDsp& dsp, double hz = kTone) {
    // The lead of 16384 samples is about 0.52 s at this rate; Spread then looks at the last 32000
    // only. The DSP keeps its history afterwards, so a second call on it needs that lead too.
    std::vector<float> l = Sine(16384 + kMeasured, hz, 0.25f), r = l;
    RunStereo(dsp, l, r);
    return std::max(Spread(l, hz), Spread(r, hz));
}

const velmar::q9app::tagQ9fx025State& RotaryState(const CQ9fxDsp& dsp) {
    return *reinterpret_cast<const velmar::q9app::tagQ9fx025State*>(dsp.GetRam()->work);
}

// Runs silence until the rotor's increment reaches want; the samples it took, or -1.
long SamplesUntil(CQ9fxDsp& dsp, bool horn, uint32_t want, long limit) {
    // One sample per call makes the count exact. The match is an exact one, which works because
    // the increment climbs or falls through every value on its way; a missed value runs to the
    // limit and gives -1, which the callers' checks reject.
    std::vector<float> l(1), r(1);
    for (long n = 1; n <= limit; ++n) {
        float* ch[2] = {l.data(), r.data()};
        dsp.processReplacing(ch, ch, 1, 0);
        const auto& st = RotaryState(dsp);
        if ((horn ? st.horn.current : st.drum.current) == want)
            return n;
    }
    return -1;
}

// Position of the largest magnitude.
size_t PeakAt(const std::vector<float>& v) {
    // The strict comparison keeps the earliest of equal peaks, which matters when an echo is
    // repeated at the same strength.
    size_t at = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i]) > std::fabs(v[at]))
            at = i;
    return at;
}

} // namespace

TEST(ZoltryModulationBlocks, LfoWaveformsHaveTheirShapes) {
    // The table holds four curves of 129 entries, 128 points and a closing 0, so curve w starts at
    // 129 * w. Curve 1 has two humps, at points 34 and 93. The triangle at 258 tops out at 16 * 63
    // / 1024, and the ramp at 387 at 8 * 127 / 1024.
    const float* t = CQ9fxModulation::sm_afLfoTable;
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(t[129 * w + 128], 0.0f) << w;
    for (int k = 0; k < 128; ++k) {
        EXPECT_EQ(t[k], t[127 - k]) << k;
        EXPECT_EQ(t[129 + k], t[129 + 127 - k]) << k;
        EXPECT_EQ(t[258 + k], float(16 * (k < 64 ? k : 127 - k)) / 1024.0f) << k;
        EXPECT_EQ(t[387 + k], float(8 * k) / 1024.0f) << k;
    }
    EXPECT_EQ(t[63], 1022.0f / 1024.0f);
    EXPECT_EQ(t[10], 66.0f / 1024.0f);
    EXPECT_EQ(t[129 + 34], 1022.0f / 1024.0f);
    EXPECT_EQ(t[129 + 93], 1022.0f / 1024.0f);
    EXPECT_EQ(t[129 + 63], 2.0f / 1024.0f);
    EXPECT_EQ(t[129 + 40], 926.0f / 1024.0f);
}

TEST(ZoltryModulationBlocks, RateTableRunsFromOneTo1007WithoutSeventyTwo) {
    const int32_t* r = CQ9fxModulation::sm_aiLfoOffsetTable;
    const std::pair<int, int32_t> rows[] = {{0, 1},     {70, 71},    {71, 73},    {99, 101}, {100, 104},
                                            {121, 175}, {149, 269},  {199, 436},  {200, 470}, {215, 973},
                                            {216, 1007}, {217, 0}};
    for (const auto& [index, value] : rows)
        EXPECT_EQ(r[index], value) << index;
    for (int i = 1; i <= 216; ++i) {
        ASSERT_GT(r[i], r[i - 1]) << i;
        ASSERT_NE(r[i], 72);
    }
    // Rates outside the table are held to rows 0 and 216. Row 217 holds 0, an increment that would
    // stop the LFO, so the upper limit must not reach it.
    EXPECT_EQ(CQ9fxModulation::LfoIncrement(500), 1007u);
    EXPECT_EQ(CQ9fxModulation::LfoIncrement(-3), 1u);
}

TEST(ZoltryModulationBlocks, LfoPeriodIsTwoToTheTwentyOverTheIncrement) {
    // Rate 216: the point index wraps between samples 1041 and 1042 (2^20 / 1007 = 1041.3).
    velmar::q9app::tagQ9fxLfo fast{CQ9fxModulation::kLfoScale, 0, CQ9fxModulation::LfoIncrement(216), 0};
    // Each step adds the increment and then reports the point, so call n stands at n * 1007. Call
    // 1041 reaches 1,048,287, still below 2^20 = 1,048,576, and call 1042 reaches 1,049,294 and
    // wraps.
    uint32_t last = 0;
    int wrappedAt = 0;
    for (int n = 1; n <= 1100 && !wrappedAt; ++n) {
        const auto p = velmar::q9app::StepLfo(fast);
        if (p.left < last)
            wrappedAt = n;
        last = p.left;
    }
    EXPECT_EQ(wrappedAt, 1042);
    // Rate 0: one period is 2^20 samples, and a right offset of 64 is half of it.
    velmar::q9app::tagQ9fxLfo slow{CQ9fxModulation::kLfoScale, 0, CQ9fxModulation::LfoIncrement(0), 64};
    velmar::q9app::tagQ9fxLfoPoint p{};
    for (uint32_t n = 0; n < (1u << 20) - 1; ++n)
        p = velmar::q9app::StepLfo(slow);
    // One step before the period ends the left point is 127, and the right one is (127 + 64)
    // modulo 128 = 63. The next step lands exactly on the start, so the fraction is 0 as well.
    EXPECT_EQ(p.left, 127u);
    EXPECT_EQ(p.right, 63u);
    p = velmar::q9app::StepLfo(slow);
    EXPECT_EQ(p.left, 0u);
    EXPECT_EQ(p.right, 64u);
    EXPECT_EQ(p.fraction, 0.0f);
}

TEST(ZoltryModulationBlocks, DampingRowsAndWriteClamp) {
    // The first hundred entries hold the pole for each damping value and the next hundred the
    // gain, so value v reads d[v] and d[100 + v]. The figures are exact binary fractions, which
    // allows comparison without a tolerance.
    const float* d = CQ9fxModulation::sm_afHD2Table028;
    const struct {
        int v;
        float a, b;
    } rows[] = {{0, 0.0f, -0.966796875f}, {50, 0.16015625f, -0.751953125f}, {99, 0.318359375f, -0.541015625f}};
    for (const auto& row : rows) {
        EXPECT_EQ(d[row.v], row.a) << row.v;
        EXPECT_EQ(d[100 + row.v], row.b) << row.v;
        EXPECT_EQ(CQ9fxModulation::DampPole(row.v), row.a);
        EXPECT_EQ(CQ9fxModulation::DampGain(row.v), row.b);
    }
    for (const float* other : {CQ9fxModulation::sm_afHD2Table029, CQ9fxModulation::sm_afHD2Table030,
                               CQ9fxModulation::sm_afHD2Table032, CQ9fxModulation::sm_afHD2Table033})
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(other[i], d[i]);
    // The upper limit is 1 - 2^-19 while the lower one is exactly -1, so the clamp is not
    // symmetrical.
    EXPECT_EQ(velmar::q9app::WriteClamp(1.5f), 0.9999980927f);
    EXPECT_EQ(velmar::q9app::WriteClamp(-3.0f), -1.0f);
    EXPECT_EQ(velmar::q9app::WriteClamp(0.25f), 0.25f);
}

TEST(ZoltryModulationBlocks, FlatShelvingStagesPassAQuarterOfTheLevel) {
    velmar::q9app::tagQ9fxShelfEQ eq{velmar::q9app::ShelfCoefficients(false, 0, 17),
                                     velmar::q9app::ShelfCoefficients(true, 0, 17)};
    // Sign 1 feeds a constant, the lowest frequency there is; sign -1 flips the input at every
    // sample, the highest. The quarter must hold at both ends, where the low and the high shelf
    // act.
    for (float sign : {1.0f, -1.0f}) {
        velmar::q9app::tagQ9fxShelfState s{};
        float x = 1.0f, y = 0.0f;
        for (int i = 0; i < 20000; ++i) {
            y = velmar::q9app::Shelve(eq, s, x);
            x *= sign;
        }
        EXPECT_NEAR(std::fabs(y), 0.25f, 1e-3f) << sign;
    }
    // A boost raises the low end above the flat quarter.
    eq.low = velmar::q9app::ShelfCoefficients(false, 12, 17);
    // The filter starts from a cleared state, so nothing left from the flat run can help the
    // boosted one past twice the flat quarter.
    velmar::q9app::tagQ9fxShelfState s{};
    float y = 0.0f;
    for (int i = 0; i < 20000; ++i)
        y = velmar::q9app::Shelve(eq, s, 1.0f);
    EXPECT_GT(y, 0.5f);
}

TEST(ZoltryChorus, TinyInputsAreZeroedInTheBufferAndOverloadsClampedInTheLine) {
    for (int type : {12, 13}) {
        auto dsp = MakeCurrent(type);
        std::vector<float> l(64, 0.0f), r(64, 0.0f);
        l[3] = 1e-12f;
        r[5] = -1e-12f;
        RunStereo(*dsp, l, r);
        EXPECT_EQ(l[3], 0.0f);
        EXPECT_EQ(r[5], 0.0f);
        // Minus zero compares equal to zero, so only the sign bit can show that the tiny negative
        // input became a plain zero.
        EXPECT_FALSE(std::signbit(r[5]));

        // At 0 dB the stages pass a quarter: 8.0 reaches the line as 2.0 and -12 as -3.
        std::vector<float> hl(2048, 8.0f), hr(2048, -12.0f);
        RunStereo(*dsp, hl, hr);
        const tagQ9fxCHRState& st = ChorusState(*dsp);
        // The mask wraps the index in a ring of 16384 frames. Only 2112 samples have run, so the
        // frame above the write index is filled because the line is written downwards: it is the
        // newest one.
        const float* frame = ChorusRing(*dsp) + 2 * ((uint32_t(st.writeIndex) + 1) & 16383u);
        EXPECT_EQ(frame[0], 0.9999980927f) << type;
        EXPECT_EQ(frame[1], -1.0f) << type;
    }
}

TEST(ZoltryChorus, BaseDelayRunsFromOneSampleTo6251AndDepthTo253Samples) {
    // A delay is its whole number of samples plus one: 10 ms is 312.5, so 312 + 1 = 313, and 200
    // ms is 6250 + 1. At 0 ms one sample remains.
    for (const auto& [delayMs, samples] : {std::pair{0, 1}, {10, 313}, {200, 6251}}) {
        auto dsp = MakeCurrent(12);
        SetStep(*dsp, 20, 0);
        SetStep(*dsp, 24, delayMs);
        EXPECT_EQ(ChorusState(*dsp).delay.l, samples);
        EXPECT_EQ(ChorusState(*dsp).delay.r, samples);
        Settle(*dsp, 8192); // the wet path waits until the line is filled
        std::vector<float> l(8192, 0.0f), r(8192, 0.0f);
        // With the depth at 0 the taps stand still, so a single pulse at index 0 comes out at the
        // index that equals the delay.
        l[0] = r[0] = 0.5f;
        RunStereo(*dsp, l, r);
        EXPECT_EQ(PeakAt(l), size_t(samples)) << delayMs;
        EXPECT_EQ(PeakAt(r), size_t(samples)) << delayMs;
    }
    auto dsp = MakeCurrent(12);
    SetStep(*dsp, 20, 99);
    // Each depth step adds 2.56 samples: 99 * 2.56 = 253.44.
    EXPECT_FLOAT_EQ(ChorusState(*dsp).depth.l, 253.44f);
    EXPECT_FLOAT_EQ(ChorusState(*dsp).depth.r, 253.44f);
}

TEST(ZoltryChorus, WaveformParameterPicksTheTriangleForOneAndThree) {
    auto dsp = MakeCurrent(12);
    for (int v = 0; v <= 7; ++v) {
        // Offset 258 is the triangle and 0 the first curve of the LFO table. Value 7 stays on the
        // first curve here, unlike in the flanger.
        SetStep(*dsp, 22, v);
        EXPECT_EQ(ChorusState(*dsp).shape.table, v == 1 || v == 3 ? 258u : 0u) << v;
    }
}

TEST(ZoltryChorus, StoredOnlyParametersChangeNothingAndReadBack) {
    const std::vector<float> in = Sine(8192, 440.0, 0.5f);
    std::vector<float> ref[2] = {in, in};
    auto a = MakeCurrent(12, 60);
    RunStereo(*a, ref[0], ref[1]);
    std::vector<float> got[2] = {in, in};
    auto b = MakeCurrent(12, 60);
    // Both instances start alike and get the same input, so exact equality shows that these two
    // values never reach the sound. They must still be stored, since they are read back below.
    SetStep(*b, 23, 77);
    SetStep(*b, 25, 100);
    RunStereo(*b, got[0], got[1]);
    EXPECT_EQ(got[0], ref[0]);
    EXPECT_EQ(got[1], ref[1]);
    EXPECT_FLOAT_EQ(b->GetParameter(23), 0.77f);
    EXPECT_FLOAT_EQ(b->GetParameter(25), 1.0f);
    EXPECT_FLOAT_EQ(b->GetParameterDefault(3), 0.4f);
}

TEST(ZoltryChorus, TypeThirteenSweepsBothSidesAlikeAndTypeTwelveInOppositePhase) {
    for (int type : {12, 13}) {
        auto dsp = MakeCurrent(type);
        SetStep(*dsp, 21, 150);
        // Both channels get the same samples, so any difference in the output can come only from
        // the sweep's phase.
        std::vector<float> l = Sine(16384, 700.0, 0.5f), r = l;
        RunStereo(*dsp, l, r);
        if (type == 13) {
            EXPECT_EQ(l, r);
        } else {
            float diff = 0.0f;
            for (size_t i = 0; i < l.size(); ++i)
                diff = std::max(diff, std::fabs(l[i] - r[i]));
            EXPECT_GT(diff, 0.05f);
        }
    }
    // Opposite phase: the right channel's point is half a period ahead.
    EXPECT_EQ(ChorusState(*MakeCurrent(12)).lfo.right, 64u);
    EXPECT_EQ(ChorusState(*MakeCurrent(13)).lfo.right, 0u);
}

TEST(ZoltryChorus, SwitchOffGivesTheEqualisedDryPathAtUnityGain) {
    auto dsp = MakeCurrent(12);
    dsp->SetParameter(5, 0.0f, 0);
    // The flat stages let through a quarter of the level, so unity gain here means that the dry
    // path makes it up by a factor of four. The tolerance allows for the filters still settling.
    std::vector<float> l(8192, 0.3f), r(8192, -0.6f);
    RunStereo(*dsp, l, r);
    EXPECT_NEAR(l.back(), 0.3f, 1e-3f);
    EXPECT_NEAR(r.back(), -0.6f, 1e-3f);
}

TEST(ZoltryChorus, SweepPutsSidebandsAroundAToneAndDepthZeroDoesNot) {
    for (int type : {12, 13}) {
        // A tap that stands still is a pure delay, which shifts the tone but adds no other
        // frequency. A moving one bends the pitch up and down and moves power into sidebands.
        auto still = MakeCurrent(type);
        SetStep(*still, 20, 0);
        EXPECT_LT(SpreadAroundTone(*still), 0.01) << type;
        auto swept = MakeCurrent(type);
        SetStep(*swept, 21, 200);
        EXPECT_GT(SpreadAroundTone(*swept), 0.2) << type;
    }
}

TEST(ZoltryFlanger, FeedbackBaseDelayAndShapeRows) {
    auto dsp = MakeCurrent(14);
    for (const auto& [v, want] : {std::pair{99, 0.925347f}, {-99, -0.925347f}, {0, 0.0f}}) {
        SetStep(*dsp, 23, v);
        // 99 x 0.009346962 is 0.9253492, within 3e-6 of the quoted 0.925347.
        EXPECT_NEAR(ChorusState(*dsp).feedback.l, want, 3e-6f) << v;
        EXPECT_EQ(ChorusState(*dsp).feedback.r, ChorusState(*dsp).feedback.l);
        EXPECT_EQ(dsp->QuantizeParameter(23, dsp->GetParameter(23)), v);
    }
    SetStep(*dsp, 24, 50);
    // 50 ms is 1562.5 samples, so the delay is 1562 + 1, by the same rule as in the chorus.
    EXPECT_EQ(ChorusState(*dsp).delay.l, 1563);
    const float blend[8] = {-0.3125f, -0.375f, -0.25f, -0.4375f, -0.1875f, -0.15625f, -0.125f, -0.09375f};
    // Every shape subtracts a share of the double hump from its base curve. Shapes 1, 3 and 7 take
    // the triangle as the base.
    for (int v = 0; v < 8; ++v) {
        SetStep(*dsp, 22, v);
        EXPECT_EQ(ChorusState(*dsp).shape.table, v == 1 || v == 3 || v == 7 ? 258u : 0u) << v;
        EXPECT_EQ(ChorusState(*dsp).shape.l, blend[v]) << v;
    }
    EXPECT_FLOAT_EQ(MakeCurrent(14)->GetParameterDefault(3), 0.6f);
    EXPECT_FLOAT_EQ(MakeCurrent(15)->GetParameterDefault(3), 0.75f);
}

TEST(ZoltryFlanger, BlendedSweepsOfShapesZeroAndThreeStayNonNegative) {
    for (int shape : {0, 3}) {
        // A negative sum would move the tap to the short side of its base delay. For shape 3 at
        // point 34 the triangle gives 0.531 and the hump takes off 0.4375 * 0.998 = 0.437, which
        // leaves about 0.095.
        const auto s = CQ9fxFLGDsp::Shape(shape);
        for (uint32_t point = 0; point < 128; ++point)
            for (float f : {0.0f, 0.25f, 0.5f, 0.75f})
                ASSERT_GE(velmar::q9app::LfoValue(s.table, point, f) +
                              s.l * velmar::q9app::LfoValue(CQ9fxModulation::kDoubleHump, point, f),
                          0.0f)
                    << shape << " " << point << " " << f;
    }
}

TEST(ZoltryFlanger, CrossedTypeSendsTheLeftInputRightFirstThenBackLeft) {
    auto dsp = MakeCurrent(15);
    SetStep(*dsp, 20, 0);
    SetStep(*dsp, 24, 10); // 313 samples
    SetStep(*dsp, 23, 99);
    Settle(*dsp);
    std::vector<float> l(2048, 0.0f), r(2048, 0.0f);
    // The pulse goes into the left side only. Its first echo must come out on the right at 313 and
    // its second on the left at 626, with the left silent until just before then. The window of
    // 624 to 628 leaves room for the echo to be a little spread out.
    l[0] = 0.5f;
    RunStereo(*dsp, l, r);
    EXPECT_EQ(PeakAt(r), 313u);
    EXPECT_LT(Peak(l, 1, 313 * 2 - 2), 1e-6f);
    EXPECT_GT(Peak(l, 313 * 2 - 2, 313 * 2 + 3), 0.05f);
    EXPECT_LT(Peak(r, 1, 313 - 1), 1e-6f);
    // The straight type keeps the echoes on their side.
    auto straight = MakeCurrent(14);
    SetStep(*straight, 20, 0);
    SetStep(*straight, 24, 10);
    Settle(*straight);
    std::vector<float> sl(2048, 0.0f), sr(2048, 0.0f);
    sl[0] = 0.5f;
    // Without crossing, the right side must stay at exactly 0, and the left carries both echoes,
    // at 313 and at 2 * 313 = 626.
    RunStereo(*straight, sl, sr);
    EXPECT_EQ(Peak(sr), 0.0f);
    EXPECT_EQ(PeakAt(sl), 313u);
    EXPECT_GT(std::fabs(sl[626]), 0.05f);
}

TEST(ZoltryFlanger, SweepPutsSidebandsAroundATone) {
    for (int type : {14, 15}) {
        auto swept = MakeCurrent(type);
        SetStep(*swept, 21, 200);
        SetStep(*swept, 24, 5);
        EXPECT_GT(SpreadAroundTone(*swept), 0.2) << type;
    }
}

TEST(ZoltryPhaser, FeedbackCentreAndTheMirroredSweep) {
    EXPECT_NEAR(CQ9fxPHASERDsp::Feedback(-99), -0.925349f, 1e-6f);
    EXPECT_NEAR(CQ9fxPHASERDsp::Feedback(99), 0.925349f, 1e-6f);
    // Centre 99 and depth 99 at an LFO value of 1 ask for -0.99; the clamp is further out.
    EXPECT_FLOAT_EQ(CQ9fxPHASERDsp::Coefficient(0.0f, 0.495f, 0.495f), -0.99f);
    // The arguments are added and the sign turned: 0.2 + 0.495 + 0.495 asks for -1.19 and is held
    // at -(1 - 1/512). The limit stays short of 1 in both directions.
    EXPECT_EQ(CQ9fxPHASERDsp::Coefficient(0.2f, 0.495f, 0.495f), -0.998046875f);
    EXPECT_EQ(CQ9fxPHASERDsp::Coefficient(-2.0f, 0.0f, 0.0f), 0.998046875f);
    for (int type : {16, 17}) {
        auto dsp = MakeCurrent(type);
        SetStep(*dsp, 20, 99);
        SetStep(*dsp, 24, 40);
        const auto* st = reinterpret_cast<const velmar::q9app::tagQ9fxPHASERState*>(dsp->GetRam()->work);
        // Depth and centre share the scale of 1/200: 99 gives 0.495 and 40 gives 0.2. Type 16 adds
        // the whole depth as an offset on the right, so that side's sweep mirrors the left one.
        EXPECT_FLOAT_EQ(st->depth, 0.495f);
        EXPECT_FLOAT_EQ(st->sweep.centreL, 0.2f);
        EXPECT_FLOAT_EQ(st->sweep.centreR, 0.2f);
        EXPECT_EQ(st->sweep.offsetL, 0.0f);
        EXPECT_EQ(st->sweep.offsetR, type == 16 ? st->depth : 0.0f);
        EXPECT_FLOAT_EQ(dsp->GetParameterDefault(3), type == 16 ? 0.75f : 0.4f);
    }
}

TEST(ZoltryPhaser, SwitchedOffItPassesTheInputWhileTheChainRunsOn) {
    auto dsp = MakeCurrent(16);
    dsp->SetParameter(5, 0.0f, 0);
    // The left amplitude of 1.4 goes beyond full scale to reach the clamp, while the right one
    // stays below it and must come back unchanged apart from the flush.
    std::vector<float> l = Sine(4096, 500.0, 1.4f), r = Sine(4096, 300.0, 0.5f);
    const std::vector<float> dl = l, dr = r;
    RunStereo(*dsp, l, r);
    // The limit is 2^-31: anything smaller in magnitude becomes 0, and the expected dry signal has
    // to go through the same step.
    const auto flushed = [](float v) { return std::fabs(v) < 1.0f / 2147483648.0f ? 0.0f : v; };
    for (size_t i = 0; i < l.size(); ++i) {
        ASSERT_EQ(l[i], std::clamp(flushed(dl[i]), -1.0f, 1.0f)) << i;
        ASSERT_EQ(r[i], flushed(dr[i])) << i;
    }
    const auto* st = reinterpret_cast<const velmar::q9app::tagQ9fxPHASERState*>(dsp->GetRam()->work);
    // The last stage on either side holds a value, so the chain kept filtering while its sound was
    // off and does not start from an empty state when switched on.
    EXPECT_NE(st->chain[0][3], 0.0f);
    EXPECT_NE(st->chain[1][3], 0.0f);
}

TEST(ZoltryPhaser, SweepModulatesAToneAndTypeSeventeenTreatsBothSidesAlike) {
    for (int type : {16, 17}) {
        auto dsp = MakeCurrent(type);
        SetStep(*dsp, 21, 200);
        SetStep(*dsp, 24, 50);
        EXPECT_GT(SpreadAroundTone(*dsp), 0.01) << type;
        // With the depth at 0 the same instance is a fixed filter, which changes the tone's level
        // and phase but adds no frequencies. The lead in SpreadAroundTone lets the earlier sweep
        // die away.
        SetStep(*dsp, 20, 0);
        EXPECT_LT(SpreadAroundTone(*dsp), 0.001) << type;
    }
    auto dsp = MakeCurrent(17);
    std::vector<float> l = Sine(8192, 900.0, 0.5f), r = l;
    RunStereo(*dsp, l, r);
    EXPECT_EQ(l, r);
    auto stereo = MakeCurrent(16);
    std::vector<float> sl = Sine(8192, 900.0, 0.5f), sr = sl;
    RunStereo(*stereo, sl, sr);
    EXPECT_NE(sl, sr);
}

TEST(ZoltryTremolo, DeepestDipLeavesAboutOnePercent) {
    EXPECT_NEAR(CQ9fxTRMDsp::Gain(1.0f, 0.99f, 1.0f), 0.00967f, 1e-5f);
    EXPECT_EQ(CQ9fxTRMDsp::Gain(0.0f, 0.99f, 1.0f), 1.0f);
    // Type 18's default shape (blend 0.2784375) holds the curve at 1 around its peak.
    auto dsp = MakeCurrent(18);
    SetStep(*dsp, 20, 99);
    SetStep(*dsp, 21, 216);
    const auto* st = reinterpret_cast<const velmar::q9app::tagQ9fxTRMState*>(dsp->GetRam()->work);
    EXPECT_FLOAT_EQ(st->blend.l, 0.2784375f);
    Settle(*dsp);
    // A constant input makes the output a trace of the gain itself; dividing by 0.5 gives the
    // figure that Gain returns for the deepest point.
    std::vector<float> l(8192, 0.5f), r(8192, 0.5f);
    RunStereo(*dsp, l, r);
    float low = 1.0f, high = 0.0f;
    for (size_t i = 4096; i < l.size(); ++i) {
        low = std::min(low, l[i]);
        high = std::max(high, l[i]);
    }
    EXPECT_NEAR(low / 0.5f, 0.00967f, 3e-4f);
    EXPECT_LE(high, 0.5f * 1.001f);
    // Both members default to level 100.
    EXPECT_FLOAT_EQ(dsp->GetParameterDefault(3), 1.0f);
    EXPECT_FLOAT_EQ(MakeCurrent(19)->GetParameterDefault(3), 1.0f);
}

TEST(ZoltryTremolo, AutoPanIsLoudOnOneSideWhenQuietOnTheOther) {
    auto dsp = MakeCurrent(18);
    Settle(*dsp);
    std::vector<float> l(40000, 0.1f), r(40000, 0.1f);
    RunStereo(*dsp, l, r);
    // The search skips the start, then finds the left side's quietest sample. The right side is
    // read at that same index, since its own peak elsewhere would not prove that the two move
    // against each other.
    size_t quietest = 8000;
    for (size_t i = 8000; i < l.size(); ++i)
        if (l[i] < l[quietest])
            quietest = i;
    EXPECT_LT(l[quietest], 0.03f);
    EXPECT_GT(r[quietest], 0.07f);
    // At the defaults a steady 0.1 never comes out louder.
    for (size_t i = 0; i < l.size(); ++i) {
        ASSERT_LE(l[i], 0.1f * 1.001f) << i;
        ASSERT_LE(r[i], 0.1f * 1.001f) << i;
    }
    // The tremolo moves both sides alike.
    auto same = MakeCurrent(19);
    std::vector<float> tl = Sine(8192, 440.0, 0.5f), tr = tl;
    RunStereo(*same, tl, tr);
    EXPECT_EQ(tl, tr);
    EXPECT_GT(SpreadAroundTone(*MakeCurrent(19)), 0.02);
}

TEST(ZoltryEnsemble, AtDepthZeroTheSixTapsSitAtTheirBaseDelaysForEitherInput) {
    std::vector<float> outs[2][2];
    for (int side = 0; side < 2; ++side) {
        auto dsp = MakeCurrent(24);
        SetStep(*dsp, 20, 0);
        Settle(*dsp);
        std::vector<float> l(1024, 0.0f), r(1024, 0.0f);
        (side == 0 ? l : r)[0] = 0.5f;
        RunStereo(*dsp, l, r);
        outs[side][0] = l;
        outs[side][1] = r;
    }
    // One input channel reaches both outputs the same way: the input is summed.
    EXPECT_EQ(outs[0][0], outs[1][0]);
    EXPECT_EQ(outs[0][1], outs[1][1]);
    // Each output has three taps, listed in rising order because the silence check uses the first
    // one as its end. A tap may be weaker than the loudest sample but must reach 0.4 of it.
    const size_t taps[2][3] = {{312, 466, 469}, {372, 406, 529}};
    for (int c = 0; c < 2; ++c) {
        const std::vector<float>& v = outs[0][c];
        const float peak = Peak(v);
        EXPECT_GT(peak, 0.05f);
        EXPECT_LT(Peak(v, 0, taps[c][0]), 1e-6f) << c;
        for (size_t t : taps[c])
            EXPECT_GT(std::fabs(v[t]), 0.4f * peak) << c << " " << t;
    }
    EXPECT_FLOAT_EQ(MakeCurrent(24)->GetParameterDefault(3), 0.5f);
}

// The wet sums formed eight samples at a time give the sample-by-sample loop's output bit
// for bit: over the ring's wrap, depth steps inside a call, a level glide (formed sample by
// sample) and calls of any length.
TEST(ZoltryEnsemble, WetSumsOfEightAtATimeEqualTheSampleBySampleLoop) {
    const std::vector<float> toneL = Sine(40000, 300.0, 0.6f), toneR = Sine(40000, 170.0, 0.4f);
    for (const int depth : {0, 40, 99}) {
        std::vector<float> outs[2][2];
        for (const bool avx2 : {false, true}) {
            auto dsp = MakeCurrent(24, 60);
            // The cast is valid because type 24 is built as this class; the flag picks the loop
            // and also the row of outs that gets the result.
            static_cast<velmar::q9app::CQ9fx024Dsp&>(*dsp).UseAvx2Kernels(avx2);
            SetStep(*dsp, 20, depth);
            std::vector<float> l = toneL, r = toneR;
            // The lengths 7, 1, 25 and 3 are no multiples of eight, so samples are left over after
            // the groups of eight. The seven calls add up to 132 samples, which moves the block
            // starts along the ring.
            const long calls[] = {32, 7, 1, 32, 25, 32, 3};
            for (size_t at = 0, k = 0; at < l.size(); ++k) {
                const long n = std::min<long>(calls[k % 7], long(l.size() - at));
                // Every 97th call gets a new depth at its middle sample, so the change falls
                // inside a run of samples: call 5 is 32 long and changes at sample 16.
                if (k % 97 == 5)
                    dsp->SetParameter(20, dsp->RegulateParameter(20, int(k % 99)), int(n / 2));
                if (k == 600)
                    dsp->SetParameter(3, 0.9f, 0);
                float* ch[2] = {l.data() + at, r.data() + at};
                dsp->processReplacing(ch, ch, n, 0);
                at += size_t(n);
            }
            outs[avx2][0] = l, outs[avx2][1] = r;
        }
        for (int c = 0; c < 2; ++c) {
            // Two silent outputs would also be equal, so the level is checked before the bytes.
            // Comparing bytes also tells 0 from -0.
            EXPECT_GT(Peak(outs[1][c]), 0.1f);
            EXPECT_EQ(std::memcmp(outs[0][c].data(), outs[1][c].data(), sizeof(float) * outs[0][c].size()), 0)
                << "depth " << depth << ", side " << c;
        }
    }
}

TEST(ZoltryEnsemble, LevelZeroPassesTheInputAndTheSweepSpreadsATone) {
    auto dry = MakeCurrent(24, 0);
    std::vector<float> l = Sine(4096, 300.0, 0.7f), r = Sine(4096, 200.0, 0.2f);
    const std::vector<float> dl = l, dr = r;
    RunStereo(*dry, l, r);
    const auto flushed = [](float v) { return std::fabs(v) < 1.0f / 2147483648.0f ? 0.0f : v; };
    for (size_t i = 0; i < l.size(); ++i) {
        ASSERT_EQ(l[i], flushed(dl[i])) << i;
        ASSERT_EQ(r[i], flushed(dr[i])) << i;
    }
    auto still = MakeCurrent(24);
    SetStep(*still, 20, 0);
    EXPECT_LT(SpreadAroundTone(*still), 0.01);
    EXPECT_GT(SpreadAroundTone(*MakeCurrent(24)), 0.1);
}

TEST(ZoltryRotary, RotorsRampBetweenSlowAndFastAndTurnAroundMidway) {
    auto dsp = MakeCurrent(25);
    // The rotors start at rest and spin up to the slow speeds of column 5.
    EXPECT_EQ(RotaryState(*dsp).target[0], 29u);
    EXPECT_EQ(RotaryState(*dsp).target[1], 25u);
    // The drum is the slower rotor: 25 steps of 1219 samples take about 30,475, within the limit.
    // The horn needs only 29 steps of 162 and is at its slow speed by then.
    ASSERT_GT(SamplesUntil(*dsp, false, 25, 40000), 0);
    EXPECT_EQ(RotaryState(*dsp).horn.current, 29u);

    SetStep(*dsp, 27, 1);
    EXPECT_EQ(RotaryState(*dsp).target[0], 265u);
    EXPECT_EQ(RotaryState(*dsp).target[1], 256u);
    // Both rotors move in every call, so timing the horn uses up part of the drum's ramp. The drum
    // is therefore timed on an instance of its own.
    auto drum = MakeCurrent(25);
    ASSERT_GT(SamplesUntil(*drum, false, 25, 40000), 0);
    SetStep(*drum, 27, 1);
    // 236 steps of 162 samples for the horn, 231 of 1219 for the drum.
    const long hornSamples = SamplesUntil(*dsp, true, 265, 50000);
    // The horn climbs 265 - 29 = 236 steps. Part of an interval may have passed when the switch is
    // thrown, so the first step can come early, by less than 162 samples.
    EXPECT_GT(hornSamples, 235 * 162);
    EXPECT_LE(hornSamples, 236 * 162);
    const long drumSamples = SamplesUntil(*drum, false, 256, 300000);
    EXPECT_GT(drumSamples, 230 * 1219);
    EXPECT_LE(drumSamples, 231 * 1219);

    // Back to slow half-way up: the increment turns around from where it is.
    auto turn = MakeCurrent(25);
    ASSERT_GT(SamplesUntil(*turn, false, 25, 40000), 0);
    SetStep(*turn, 27, 1);
    ASSERT_GT(SamplesUntil(*turn, true, 129, 50000), 0);
    SetStep(*turn, 27, 0);
    // SamplesUntil stopped on the very sample that reached 129, so a whole interval lies ahead and
    // the first step down comes after exactly 162 samples.
    EXPECT_EQ(SamplesUntil(*turn, true, 128, 200), 162);
    EXPECT_GT(SamplesUntil(*turn, true, 29, 50000), 0);

    // The speed column moves the horn target only.
    SetStep(*turn, 22, -10);
    EXPECT_EQ(RotaryState(*turn).target[0], 16u);
    EXPECT_EQ(RotaryState(*turn).target[1], 25u);
    SetStep(*turn, 27, 1);
    EXPECT_EQ(RotaryState(*turn).target[0], 132u);
    EXPECT_EQ(RotaryState(*turn).target[1], 256u);
    EXPECT_EQ(static_cast<CQ9fx025Dsp&>(*turn).GetSpeedColumn(), -10);
    EXPECT_FLOAT_EQ(turn->GetParameterDefault(3), 1.0f);
}

TEST(ZoltryRotary, DepthZeroTurnsSilentlyAndDepthModulatesAToneIntoTwoSides) {
    std::vector<float> outs[2];
    for (int fast : {0, 1}) {
        auto dsp = MakeCurrent(25);
        SetStep(*dsp, 20, 0);
        SetStep(*dsp, 27, fast);
        std::vector<float> l = Sine(20000, 700.0, 0.5f), r = l;
        RunStereo(*dsp, l, r);
        outs[fast] = l;
    }
    // The rotors turn at different speeds in the two runs, so equal output shows that at depth 0
    // their position does not reach the sound.
    EXPECT_EQ(outs[0], outs[1]);
    auto still = MakeCurrent(25);
    SetStep(*still, 20, 0);
    EXPECT_LT(SpreadAroundTone(*still), 0.01);

    auto dsp = MakeCurrent(25);
    SetStep(*dsp, 20, 99);
    SetStep(*dsp, 27, 1);
    // From rest the horn needs 265 * 162 = 42,930 samples to full speed, which fits here. The drum
    // would need about 312,000 and is still speeding up during the measurement.
    Settle(*dsp, 60000);
    EXPECT_GT(SpreadAroundTone(*dsp, kHighTone), 0.05);
    std::vector<float> l = Sine(8192, 300.0, 0.5f), r = l;
    RunStereo(*dsp, l, r);
    EXPECT_NE(l, r);
    EXPECT_GT(Peak(l, 4096), 0.01f);
    EXPECT_GT(Peak(r, 4096), 0.01f);
}

using ZoltryRotaryHost = zoltry_test::ZoltryHostTest;

TEST_F(ZoltryRotaryHost, ControlChange92SetsTheFastSwitchOfTheRotaryInItsSection) {
    host().SetIFxRoutingParameter(2, 1, 0, 25, nullptr); // part 2, effect 2: section 3, slot 1
    CQ9fx* section = host().GetFxSection(3);
    ASSERT_NE(section, nullptr);
    // The section switches type at the end of a block it runs.
    Quad quad;
    for (int b = 0; b < 4; ++b)
        quad.Run(*section);
    ASSERT_EQ(section->GetFxType(1), 25);
    EXPECT_EQ(section->GetParameter(1, 27), 0);
    // A value of 64 or more switches to fast and 63 back to slow. The section's parameter is read
    // after a host block has run, so the message has been handled by then.
    Midi(0xB0, 92, 64);
    Block();
    EXPECT_EQ(section->GetParameter(1, 27), 1);
    // The cast gives null if the slot runs another type, and the check after it stops the test
    // before the pointer is used.
    auto* rotary = dynamic_cast<CQ9fx025Dsp*>(section->GetCurrentDsp(1));
    ASSERT_NE(rotary, nullptr);
    EXPECT_TRUE(rotary->IsFast());
    EXPECT_EQ(RotaryState(*rotary).target[0], 265u);
    Midi(0xB0, 92, 63);
    Block();
    EXPECT_EQ(section->GetParameter(1, 27), 0);
    EXPECT_EQ(RotaryState(*rotary).target[1], 25u);
}

namespace {

// An insert section of the host with a sine on its first pair, rendered block by block.
struct SectionRun {
    // The section is held by reference and belongs to the host, which must outlive this object.
    explicit SectionRun(CQ9fx& s) : section(s) {}
    void Render(int blocks, double hz = kTone) {
        // The sample counter runs on from one call to the next, so the sine has no jump at the
        // seams; MaxBend would take one for a click. The second pair of inputs stays silent.
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < 32; ++i, ++sample)
                quad.in[0][size_t(i)] = quad.in[1][size_t(i)] =
                    0.25f * float(std::sin(2.0 * std::numbers::pi * hz * double(sample) / kRate));
            quad.Run(section);
            left.insert(left.end(), quad.out[0].begin(), quad.out[0].end());
            right.insert(right.end(), quad.out[1].begin(), quad.out[1].end());
        }
    }
    CQ9fx& section;
    Quad quad;
    long sample = 0;
    std::vector<float> left, right;
};

} // namespace

using ZoltryModulationSections = zoltry_test::ZoltryHostTest;

// Chosen and switched on through the host's routing rows of an insert section and of the
// master section, each type changes a tone as its kind promises, and each change of type
// mid-note glides instead of clicking.
TEST_F(ZoltryModulationSections, EachTypeModulatesAToneAndTypeChangesDoNotClick) {
    const int part = 2;
    for (bool master : {false, true}) {
        SCOPED_TRACE(master ? "master" : "insert");
        // The master section has no part number, so it takes one argument less; row and value mean
        // the same in both.
        const auto route = [&](int row, int value) {
            if (master)
                host().SetMFxRoutingParameter(row, 0, value, nullptr);
            else
                host().SetIFxRoutingParameter(part, row, 0, value, nullptr);
        };
        CQ9fx* section = host().GetFxSection(master ? 0 : 1 + part);
        ASSERT_NE(section, nullptr);
        SectionRun run(*section);
        // The first 100 blocks let the section settle, and the next 50 give the bend of the plain
        // tone. At 0.25 amplitude and 50 samples per period the input bends by about 0.004, which
        // makes the first limit below roughly 0.026.
        run.Render(100);
        const size_t steady = run.left.size();
        run.Render(50);
        const float sineBend = MaxBend(run.left, steady, run.left.size());
        route(9, 1); // slot 0 on
        // Type 12 comes again at the end, so leaving the rotary and returning to a type used
        // before are covered too.
        for (int type : {12, 13, 14, 15, 16, 17, 18, 19, 24, 25, 12}) {
            const size_t at = run.left.size();
            route(0, type);
            run.Render(400);
            ASSERT_EQ(section->GetFxType(0), type);
            // The window starts one block before the change and ends 32 blocks after it, so it
            // covers both the fade out of the old type and the start of the new one.
            const float changeBend = MaxBend(run.left, at - 32, at + 1024);
            // The rotary needs its rotors up to speed; the others sound at once.
            if (type == 25)
                run.Render(2000);
            // 1000 blocks are 32,000 samples, exactly the kMeasured samples that Spread reads, so
            // the change itself stays outside the measurement.
            run.Render(1000);
            EXPECT_GT(Spread(run.left, kTone), 0.01) << "type " << type;
            // A click bends the signal more than the type's own sound does.
            const float ownBend = MaxBend(run.left, run.left.size() - kMeasured, run.left.size());
            EXPECT_LT(changeBend, std::max(4.0f * sineBend + 0.01f, 1.5f * ownBend)) << "to type " << type;
        }
    }
}
