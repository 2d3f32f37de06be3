// The lookup tables meet their reference values within the precision they are given to.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "Vq40Probe.h"

namespace {

float peakOf(const float* row) {
    float m = 0.0f;
    for (int n = 0; n <= 2048; ++n)
        m = std::max(m, std::fabs(row[n]));
    return m;
}

TEST(Vq40Tables, WaveRowsMeetTheirPeaksAndShape) {
    Vq40Probe dsp;
    struct Case {
        int row;
        float peak;
    };
    for (const Case& c : {Case{0, 1.0f}, Case{60, 0.8279f}, Case{100, 0.6417f}, Case{127, 0.5404f}})
        EXPECT_NEAR(peakOf(CVq40Dsp::fSawTBL[c.row]), c.peak, 1e-4f) << "saw row " << c.row;
    for (int r = 0; r < 128; ++r) {
        const float* saw = CVq40Dsp::fSawTBL[r];
        ASSERT_EQ(saw[2048], saw[0]);
        EXPECT_NEAR(saw[0], 0.0f, 1e-6f);
        // Falls through the first half, rises through the second.
        EXPECT_LT(saw[512], 0.0f);
        EXPECT_GT(saw[1536], 0.0f);
        EXPECT_EQ(CVq40Dsp::iSawTBL[r][512], int32_t(double(saw[512]) * 2147483648.0));
    }
    const auto [lo, hi] = std::minmax_element(CVq40Dsp::fTriTBL[0], CVq40Dsp::fTriTBL[0] + 2048);
    EXPECT_NEAR(*lo, -0.1f, 1e-4f);
    EXPECT_NEAR(*hi, 0.0621f, 1e-4f);
    EXPECT_NEAR(peakOf(CVq40Dsp::fTriTBL[127]), 0.063f, 1e-4f);
    EXPECT_FLOAT_EQ(CVq40Dsp::Vq40TriHarm[2], 0.0512f);
    EXPECT_FLOAT_EQ(CVq40Dsp::Vq40TriHarm[15], 0.0053f);
}

TEST(Vq40Tables, PulseOffsetsAndCurvesMeetTheirReferencePoints) {
    Vq40Probe dsp;
    struct Point {
        const float* table;
        int index;
        float value;
        float tolerance;
    };
    const Point points[] = {
        {CVq40Dsp::fPwOffsetTBL[0], 0, 1.00083f, 2e-5f},
        {CVq40Dsp::fPwOffsetTBL[0], 256, 0.78850f, 2e-5f},
        {CVq40Dsp::fPwOffsetTBL[0], 512, 0.57612f, 2e-5f},
        {CVq40Dsp::fPwOffsetTBL[0], 768, 0.36353f, 2e-5f},
        {CVq40Dsp::fPwOffsetTBL[0], 1024, 0.0f, 1e-5f},
        {CVq40Dsp::fPwOffsetTBL[127], 0, 1.08084f, 2e-5f},
        {CVq40Dsp::fPwOffsetTBL[127], 512, 0.76427f, 2e-5f},
        {CVq40Dsp::fVcaTBL, 1, 0.0f, 0.0f},
        {CVq40Dsp::fVcaTBL, 30, 1e-5f, 0.0f},
        {CVq40Dsp::fVcaTBL, 50, 0.00765f, 1e-5f},
        {CVq40Dsp::fVcaTBL, 150, 0.23580f, 1e-5f},
        {CVq40Dsp::fVcaTBL, 300, 0.58157f, 1e-5f},
        {CVq40Dsp::fVcaTBL, 500, 1.0f, 0.0f},
        {CVq40Dsp::VELMAR35LimiterTBL, 20, 1.0f, 0.0f},
        {CVq40Dsp::VELMAR35LimiterTBL, 40, 0.99995f, 1e-5f},
        {CVq40Dsp::VELMAR35LimiterTBL, 64, 0.99759f, 1e-5f},
        {CVq40Dsp::VELMAR35LimiterTBL, 256, 0.42566f, 1e-5f},
        {CVq40Dsp::VELMAR35LimiterTBL, 512, 0.23354f, 1e-5f},
        {dsp.m_lpfPoleTbl, 0, 0.99815f, 1e-5f},
        {dsp.m_hpfCoefTbl, 64, 0.92810f, 1e-5f},
        {dsp.m_fbCoefTbl, 64, 0.92547f, 1e-5f},
        {dsp.m_lpfPoleTbl, 128, 0.17213f, 1e-5f},
        {dsp.m_hpfCoefTbl, 128, -0.87256f, 1e-5f},
        {dsp.m_fbCoefTbl, 128, -0.99538f, 1e-5f},
        {dsp.m_noteInc, 69, 0.0099773f, 1e-7f},
        {dsp.m_noteInc, 127, 0.28444f, 1e-5f},
        {CVq40Dsp::fKbdCvTBL, 60, 0.2666667f, 1e-6f},
        {dsp.m_levelTbl, 0, 1e-5f, 0.0f},
        {dsp.m_levelTbl, 128, 1.0f, 0.0f},
        {dsp.m_eg1AttackTbl, 0, 1.0f / (0.000495f * 44100.0f), 1e-5f},
    };
    for (const Point& p : points)
        EXPECT_NEAR(p.table[p.index], p.value, p.tolerance)
            << "entry " << p.index << " of the table at " << p.table;
    // The limiter's gain never rises, and its output never falls, as the input grows.
    for (int i = 1; i <= 512; ++i) {
        EXPECT_LE(CVq40Dsp::VELMAR35LimiterTBL[i], CVq40Dsp::VELMAR35LimiterTBL[i - 1]) << i;
        EXPECT_GE(i * CVq40Dsp::VELMAR35LimiterTBL[i], (i - 1) * CVq40Dsp::VELMAR35LimiterTBL[i - 1]) << i;
    }
}

TEST(Vq40Tables, ControlVoltageConvertsBackToTheNote) {
    Vq40Probe dsp;
    for (int n = 0; n < 128; ++n)
        EXPECT_NEAR(dsp.CvToSemitones(CVq40Dsp::fKbdCvTBL[n]), float(n), 0.015f) << n;
}

TEST(Vq40Tables, SampleRateChangeKeepsTheGlobalTuneAndRebuildsRates) {
    Vq40Probe dsp;
    dsp.SetGlobalParameter(0, 1.0f);
    const float tuned = dsp.m_fineTbl[0];
    EXPECT_NEAR(tuned, 0.95454544f + 0.090909086f, 1e-6f);
    dsp.SetFs(32000.0f);
    EXPECT_FLOAT_EQ(dsp.m_fineTbl[0], tuned);
    // Index 128 stands for 21,096 Hz, above half of 32 kHz: the pole of w = π.
    EXPECT_NEAR(dsp.m_lpfPoleTbl[128], 3.0f - std::sqrt(8.0f), 1e-6f);
    EXPECT_NEAR(dsp.m_eg1AttackTbl[0], 1.0f / (0.000495f * 32000.0f), 1e-5f);
}

} // namespace
