// The modulation effects and the pieces they share: LFO tables, input flush, shelving
// stages, delay-line writes, and what each type does to a test signal.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "EffectFixtures.h"
#include "fx/CQ9fxCHRDsp.h"
#include "fx/CQ9fxFLGDsp.h"
#include "fx/CQ9fxModulation.h"

using velmar::q9app::CQ9fxCHRDsp;
using velmar::q9app::CQ9fxFLGDsp;
using velmar::q9app::CQ9fxModulation;
using velmar::q9app::tagQ9fxCHRState;
using namespace zoltry_fx_test;

namespace {

constexpr double kRate = 31250.0;

// Sets parameter id of a DSP to integer value v through its own row.
void SetStep(CQ9fxDsp& dsp, int id, int v) {
    dsp.SetParameter(id, dsp.RegulateParameter(id, v), 0);
}

std::vector<float> Sine(size_t n, double hz, float amplitude) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = amplitude * float(std::sin(2.0 * std::numbers::pi * hz * double(i) / kRate));
    return v;
}

// Magnitude of the component at hz over v[from..to), by correlation with a window.
double Magnitude(const std::vector<float>& v, double hz, size_t from, size_t to) {
    double re = 0.0, im = 0.0, wsum = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i - from) / double(to - from));
        const double a = 2.0 * std::numbers::pi * hz * double(i) / kRate;
        re += w * v[i] * std::cos(a);
        im += w * v[i] * std::sin(a);
        wsum += w;
    }
    return 2.0 * std::hypot(re, im) / wsum;
}

const tagQ9fxCHRState& ChorusState(const CQ9fxDsp& dsp) {
    return *reinterpret_cast<const tagQ9fxCHRState*>(dsp.GetRam()->work);
}

const float* ChorusRing(const CQ9fxDsp& dsp) {
    return reinterpret_cast<const float*>(dsp.GetRam()->work + sizeof(tagQ9fxCHRState));
}

// Share of the output's power outside the tone it was fed (0 for a pure delay or gain):
// what modulation spreads into sidebands. The first half-second settles.
double SpreadAroundTone(CQ9fxDsp& dsp, double hz = 1000.0) {
    std::vector<float> l = Sine(3 * 16384, hz, 0.25f), r = l;
    RunStereo(dsp, l, r);
    double spread = 0.0;
    for (const auto* v : {&l, &r}) {
        const size_t from = 16384, to = v->size();
        double power = 0.0;
        for (size_t i = from; i < to; ++i)
            power += double((*v)[i]) * (*v)[i];
        power /= double(to - from);
        const double carrier = Magnitude(*v, hz, from, to);
        spread = std::max(spread, power > 0.0 ? 1.0 - 0.5 * carrier * carrier / power : 0.0);
    }
    return spread;
}

// Position of the largest magnitude.
size_t PeakAt(const std::vector<float>& v) {
    size_t at = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i]) > std::fabs(v[at]))
            at = i;
    return at;
}

} // namespace

TEST(ZoltryModulationBlocks, LfoWaveformsHaveTheirShapes) {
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
    EXPECT_EQ(CQ9fxModulation::LfoIncrement(500), 1007u);
    EXPECT_EQ(CQ9fxModulation::LfoIncrement(-3), 1u);
}

TEST(ZoltryModulationBlocks, LfoPeriodIsTwoToTheTwentyOverTheIncrement) {
    // Rate 216: the point index wraps between samples 1041 and 1042 (2^20 / 1007 = 1041.3).
    velmar::q9app::tagQ9fxLfo fast{CQ9fxModulation::kLfoScale, 0, CQ9fxModulation::LfoIncrement(216), 0};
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
    EXPECT_EQ(p.left, 127u);
    EXPECT_EQ(p.right, 63u);
    p = velmar::q9app::StepLfo(slow);
    EXPECT_EQ(p.left, 0u);
    EXPECT_EQ(p.right, 64u);
    EXPECT_EQ(p.fraction, 0.0f);
}

TEST(ZoltryModulationBlocks, DampingRowsAndWriteClamp) {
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
    EXPECT_EQ(velmar::q9app::WriteClamp(1.5f), 0.9999980927f);
    EXPECT_EQ(velmar::q9app::WriteClamp(-3.0f), -1.0f);
    EXPECT_EQ(velmar::q9app::WriteClamp(0.25f), 0.25f);
}

TEST(ZoltryModulationBlocks, FlatShelvingStagesPassAQuarterOfTheLevel) {
    velmar::q9app::tagQ9fxShelfEQ eq{velmar::q9app::ShelfCoefficients(false, 0, 17),
                                     velmar::q9app::ShelfCoefficients(true, 0, 17)};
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
        EXPECT_FALSE(std::signbit(r[5]));

        // At 0 dB the stages pass a quarter: 8.0 reaches the line as 2.0 and -12 as -3.
        std::vector<float> hl(2048, 8.0f), hr(2048, -12.0f);
        RunStereo(*dsp, hl, hr);
        const tagQ9fxCHRState& st = ChorusState(*dsp);
        const float* frame = ChorusRing(*dsp) + 2 * ((uint32_t(st.writeIndex) + 1) & 16383u);
        EXPECT_EQ(frame[0], 0.9999980927f) << type;
        EXPECT_EQ(frame[1], -1.0f) << type;
    }
}

TEST(ZoltryChorus, BaseDelayRunsFromOneSampleTo6251AndDepthTo253Samples) {
    for (const auto& [delayMs, samples] : {std::pair{0, 1}, {10, 313}, {200, 6251}}) {
        auto dsp = MakeCurrent(12);
        SetStep(*dsp, 20, 0);
        SetStep(*dsp, 24, delayMs);
        EXPECT_EQ(ChorusState(*dsp).delay.l, samples);
        EXPECT_EQ(ChorusState(*dsp).delay.r, samples);
        Settle(*dsp);
        std::vector<float> l(8192, 0.0f), r(8192, 0.0f);
        l[0] = r[0] = 0.5f;
        RunStereo(*dsp, l, r);
        EXPECT_EQ(PeakAt(l), size_t(samples)) << delayMs;
        EXPECT_EQ(PeakAt(r), size_t(samples)) << delayMs;
    }
    auto dsp = MakeCurrent(12);
    SetStep(*dsp, 20, 99);
    EXPECT_FLOAT_EQ(ChorusState(*dsp).depth.l, 253.44f);
    EXPECT_FLOAT_EQ(ChorusState(*dsp).depth.r, 253.44f);
}

TEST(ZoltryChorus, WaveformParameterPicksTheTriangleForOneAndThree) {
    auto dsp = MakeCurrent(12);
    for (int v = 0; v <= 7; ++v) {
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
    std::vector<float> l(8192, 0.3f), r(8192, -0.6f);
    RunStereo(*dsp, l, r);
    EXPECT_NEAR(l.back(), 0.3f, 1e-3f);
    EXPECT_NEAR(r.back(), -0.6f, 1e-3f);
}

TEST(ZoltryChorus, SweepPutsSidebandsAroundAToneAndDepthZeroDoesNot) {
    for (int type : {12, 13}) {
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
    EXPECT_EQ(ChorusState(*dsp).delay.l, 1563);
    const float blend[8] = {-0.3125f, -0.375f, -0.25f, -0.4375f, -0.1875f, -0.15625f, -0.125f, -0.09375f};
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
