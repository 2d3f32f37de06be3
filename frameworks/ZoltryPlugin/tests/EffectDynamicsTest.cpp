// The compressor (type 34).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectFixtures.h"
#include "fx/CQ9fx034Dsp.h"

using namespace velmar::q9app;
using namespace zoltry_fx_test;

namespace {

const tagQ9fx034State& CompressorState(const CQ9fxDsp& dsp) {
    return *reinterpret_cast<const tagQ9fx034State*>(dsp.GetRam()->work);
}

void SetStep(CQ9fxDsp& dsp, int id, int step) {
    dsp.SetParameter(id, dsp.RegulateParameter(id, step), 0);
}

std::vector<float> Sine(size_t n, float amplitude, float step = 0.07f) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = amplitude * std::sin(step * float(i));
    return v;
}

} // namespace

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
