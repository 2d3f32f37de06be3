// The tone and dynamics types: stereo shelving equaliser (20), overdrive (21),
// distortion (22), comb emphasis (23) and compressor (34).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectFixtures.h"
#include "fx/CQ9fx020Dsp.h"
#include "fx/CQ9fx023Dsp.h"
#include "fx/CQ9fx034Dsp.h"
#include "fx/CQ9fxDriveDsp.h"

using namespace velmar::q9app;
using namespace zoltry_fx_test;

namespace {

const tagQ9fx034State& CompressorState(const CQ9fxDsp& dsp) {
    return *reinterpret_cast<const tagQ9fx034State*>(dsp.GetRam()->work);
}

std::vector<float> Sine(size_t n, float amplitude, float step = 0.07f) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = amplitude * std::sin(step * float(i));
    return v;
}

// Amplitude of the component at angular frequency w (radians per sample) from sample from on.
float Amplitude(const std::vector<float>& v, float w, size_t from) {
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < v.size(); ++i) {
        re += v[i] * std::cos(double(w) * double(i));
        im += v[i] * std::sin(double(w) * double(i));
    }
    return float(2.0 * std::sqrt(re * re + im * im) / double(v.size() - from));
}

// Output level of a sine through a type with the given steps set, after it settles.
float SineGain(int type, std::initializer_list<std::pair<int, int>> steps, float w, float amplitude = 0.1f) {
    auto dsp = MakeCurrent(type);
    for (auto [id, step] : steps)
        SetStep(*dsp, id, step);
    Settle(*dsp);
    std::vector<float> l = Sine(8000, amplitude, w), r = l;
    RunStereo(*dsp, l, r);
    return Amplitude(l, w, 4000) / amplitude;
}

} // namespace

TEST(ZoltryShelvingEqualiser, FlatAtZeroDecibelsAndTiltedByTheBands) {
    constexpr float kLow = 0.02f, kHigh = 2.0f; // about 100 Hz and 10 kHz
    EXPECT_NEAR(SineGain(20, {}, kLow), 1.0f, 0.01f);
    EXPECT_NEAR(SineGain(20, {}, kHigh), 1.0f, 0.01f);
    // Boosted treble and cut bass tilt the spectrum up; each band leaves the other end.
    EXPECT_GT(SineGain(20, {{26, 12}}, kHigh), 3.0f);
    EXPECT_NEAR(SineGain(20, {{26, 12}}, kLow), 1.0f, 0.05f);
    EXPECT_LT(SineGain(20, {{27, -12}}, kLow), 0.35f);
    EXPECT_NEAR(SineGain(20, {{27, -12}}, kHigh), 1.0f, 0.05f);

    // Before its corner arrives, a band uses its row's raw default as the index.
    CQ9fx020Dsp fresh(nullptr, 1);
    fresh.SetParameter(27, fresh.RegulateParameter(27, -6), 0);
    const auto& st = *reinterpret_cast<const tagQ9fx020State*>(fresh.GetRam()->work);
    EXPECT_EQ(st.eq.low.b, ShelfCoefficients(false, -6, 1).b);
    fresh.SetParameter(24, fresh.RegulateParameter(24, 2), 0);
    EXPECT_EQ(st.eq.low.b, ShelfCoefficients(false, -6, 17).b);
}

TEST(ZoltryDrive, CurveAndDriveFigures) {
    // Drive 100 and an input sum of 0.1 saturate the curve near 0.999.
    const float driven = 0.999f * 15.94f * 0.1f;
    EXPECT_NEAR(CQ9fxDriveDsp::Shape(WriteClamp(driven), 4), 0.999f, 1e-4f);
    EXPECT_NEAR(CQ9fxDriveDsp::Shape(-1.0f, 16), -0.999f, 1e-4f);
    EXPECT_NEAR(CQ9fxDriveDsp::Shape(1e-4f, 4) / 1e-4f, 3.99f, 0.01f);
    EXPECT_NEAR(CQ9fxDriveDsp::Shape(1e-4f, 16) / 1e-4f, 15.95f, 0.05f);
    auto dsp = MakeCurrent(21);
    const auto& st = *reinterpret_cast<const tagQ9fxDriveState*>(dsp->GetRam()->work);
    SetStep(*dsp, 22, 100);
    EXPECT_NEAR(st.drive, 15.94f, 0.01f);
    SetStep(*dsp, 22, 0);
    EXPECT_EQ(st.drive, 1.0f);
    EXPECT_FLOAT_EQ(MakeCurrent(22)->GetParameterDefault(4), 1.0f);
}

TEST(ZoltryDrive, BothTypesSpreadTheSumAndAddHarmonics) {
    for (int type : {21, 22}) {
        auto dsp = MakeCurrent(type);
        SetStep(*dsp, 23, 100);
        Settle(*dsp);
        const float w = 0.05f;
        std::vector<float> l = Sine(8000, 0.3f, w), r(8000, 0.0f);
        RunStereo(*dsp, l, r);
        EXPECT_GT(Peak(r, 4000), 0.1f) << type; // the left input sounds on the right too
        EXPECT_GT(Amplitude(l, 3.0f * w, 4000), 0.05f * Amplitude(l, w, 4000)) << type;
    }
}

TEST(ZoltryDrive, SwitchedOffTheOverdrivePassesAndTheDistortionScales) {
    for (int type : {21, 22}) {
        auto dsp = MakeCurrent(type);
        dsp->SetParameter(5, 0.0f, 0);
        Settle(*dsp);
        std::vector<float> l(256, 1.0f), r(256, -0.5f);
        RunStereo(*dsp, l, r);
        EXPECT_EQ(l.back(), CQ9fxModulation::kWriteMax) << type;
        EXPECT_EQ(r.back(), type == 21 ? -0.5f : -0.5f * CQ9fxModulation::kWriteMax) << type;
    }
}

TEST(ZoltryCombEmphasis, BandsAtHalfTheSpacingAreBoostedOrCutAndDcPasses) {
    // Spacing 4 is D = 5 samples: the band at 31,250 / 10 Hz, a period of ten samples.
    constexpr float kBand = 2.0f * 3.14159265f / 10.0f;
    EXPECT_NEAR(SineGain(23, {{20, 80}, {21, 4}}, kBand, 0.05f), 4.2f, 0.05f);
    EXPECT_NEAR(SineGain(23, {{20, -99}, {21, 4}}, kBand, 0.05f), 2.96f, 0.05f);
    EXPECT_NEAR(SineGain(23, {{20, 0}, {21, 4}}, kBand, 0.05f), 1.0f, 0.02f);
    EXPECT_NEAR(SineGain(23, {{20, 80}, {21, 4}}, 4.0f * 3.14159265f / 4000.0f, 0.05f), 1.0f, 0.02f); // near DC

    // Amount -99 inverts the band: the output follows the input turned over, D later.
    auto dsp = MakeCurrent(23);
    SetStep(*dsp, 20, -99);
    SetStep(*dsp, 21, 4);
    Settle(*dsp);
    std::vector<float> l = Sine(4000, 0.05f, kBand), r = l;
    const std::vector<float> in = l;
    RunStereo(*dsp, l, r);
    EXPECT_NEAR(l[3000], -2.96f * in[3000 - 5], 0.01f);
}

TEST(ZoltryCompressor, SensitivityAndAttackGiveTheirFigures) {
    auto dsp = MakeCurrent(34);
    const auto& st = CompressorState(*dsp);
    struct Case {
        int sensitivity;
        float x, makeUp;
    };
    for (const Case& c : {Case{0, 0.11f, 5.12f}, Case{49, 0.061f, 11.392f}, Case{60, 0.05f, 12.8f}, Case{99, 0.011f, 60.8f}}) {
        SetStep(*dsp, 21, c.sensitivity);
        EXPECT_NEAR(st.X[0], c.x, 1e-6f) << c.sensitivity;
        EXPECT_NEAR(st.X[1], c.x, 1e-6f) << c.sensitivity;
        EXPECT_NEAR(st.makeUp[1], c.makeUp, 1e-4f) << c.sensitivity;
    }
    EXPECT_FLOAT_EQ(CQ9fx034Dsp::AttackTime(0), 0.1f);
    EXPECT_FLOAT_EQ(CQ9fx034Dsp::AttackTime(7), 7.0f);
    EXPECT_FLOAT_EQ(CQ9fx034Dsp::AttackTime(255), 745.0f);
    SetStep(*dsp, 22, 0);
    EXPECT_NEAR(st.attack[0], 1.0f - std::pow(0.1f, 0.32f), 1e-6f);
    EXPECT_NEAR(st.attack[0], 0.52f, 0.01f);
    // What the section sets comes back exactly, not as its step.
    dsp->SetParameter(23, 0.123f, 0);
    EXPECT_EQ(dsp->GetParameter(23), 0.123f);
    EXPECT_FLOAT_EQ(st.inLevel[0], 0.12f);
    EXPECT_EQ(st.lookAhead, 28);
}

TEST(ZoltryCompressor, LoudInputIsTurnedDownMoreThanQuietInput) {
    float level[2] = {};
    for (int k = 0; k < 2; ++k) {
        auto dsp = MakeCurrent(34);
        Settle(*dsp);
        std::vector<float> l = Sine(8192, k == 0 ? 0.05f : 0.8f), r = l;
        RunStereo(*dsp, l, r);
        level[k] = Peak(l, 4096);
    }
    // Sixteen times the input gives far less than sixteen times the output.
    EXPECT_GT(level[1], level[0]);
    EXPECT_LT(level[1] / level[0], 4.0f);

    // A steady full-scale input settles at the gain law's floor X.
    auto dsp = MakeCurrent(34);
    std::vector<float> l(16384, 1.0f), r(16384, 1.0f);
    RunStereo(*dsp, l, r);
    EXPECT_NEAR(CompressorState(*dsp).gain[0], 0.061f, 1e-3f);
}

TEST(ZoltryCompressor, TheLinkTurnsBothChannelsDownForOneLoudSide) {
    for (bool link : {false, true}) {
        auto dsp = MakeCurrent(34);
        SetStep(*dsp, 20, link ? 1 : 0);
        Settle(*dsp);
        std::vector<float> l = Sine(8192, 0.9f), r(8192, 0.0f);
        RunStereo(*dsp, l, r);
        const auto& st = CompressorState(*dsp);
        EXPECT_LT(st.gain[0], 0.5f) << link;
        if (link)
            EXPECT_EQ(st.gain[0], st.gain[1]);
        else
            EXPECT_NEAR(st.gain[1], 1.0f, 1e-3f);
    }
}
