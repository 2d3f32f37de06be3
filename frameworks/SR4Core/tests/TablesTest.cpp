/*
 * Verifies the oscillator, pitch and filter tables against formulas recomputed in double
 * precision. Single rows are analysed with a one-frequency Fourier sum, and filter entries are put
 * back into the transfer functions they serve. Parameterized tests build a set at 44.1, 48 and 96
 * kHz; the others look at clamping limits, the sharing of sets by rate and the inverse transform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "tg/SR4Tables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sine amplitude of harmonic h in one table row.
double harmonic(const float* row, int h) {
    // A row A sin(hx) gives s = 1024 A over 2048 samples, hence the division by 1024; adding the
    // cosine part makes the result independent of phase.
    double s = 0.0, c = 0.0;
    for (int n = 0; n < 2048; ++n) {
        s += row[n] * std::sin(2.0 * kPi * h * n / 2048.0);
        c += row[n] * std::cos(2.0 * kPi * h * n / 2048.0);
    }
    return std::sqrt(s * s + c * c) / 1024.0;
}

double budget(double fs, int row) {
    // Half the sample rate divided by the row's fundamental: row 69 at 44100 Hz gives 22050 / 440,
    // about 50.1. At least the fundamental stays, and 1023 is just below half of the 2048 columns.
    return std::clamp(fs / (880.0 * std::pow(2.0, (row - 69) / 12.0)), 1.0, 1023.0);
}

double rolloff(double fs, int row, double k, double m) {
    const double h = budget(fs, row);
    const double l = std::log(h * k);
    // Sigma is chosen so that the weight at m = h is exactly h k, about 0.079 for h = 50.1 and k =
    // pi / 2000. Where h k reaches 1 the logarithm is no longer negative and the rolloff is
    // switched off.
    const double sigma = l < 0.0 ? std::sqrt(l / (-(std::log(2.0) / 2.0) * h * h)) : 0.0;
    return std::exp(-(std::log(2.0) / 2.0) * (sigma * m) * (sigma * m));
}

class SR4TablesAtRate : public ::testing::TestWithParam<float> {};

} // namespace

TEST_P(SR4TablesAtRate, SawAndTriangleRowsHoldTheirHarmonicBudget) {
    const float fs = GetParam();
    auto t = CSR4Tables::Build(fs);
    constexpr int W = CSR4Tables::kColumns;
    for (int row : {40, 69, 100}) {
        const int n = int(budget(fs, row));
        const float* saw = &t->fSawTBL[size_t(row) * W];
        const double a1 = harmonic(saw, 1);
        ASSERT_GT(a1, 0.0);
        for (int h : {2, 5, n - 1}) {
            const double expected = rolloff(fs, row, kPi / 2000.0, h) / h;
            EXPECT_NEAR(harmonic(saw, h) / a1, expected, 2e-4) << "saw row " << row << " harmonic " << h;
        }
        // Harmonic n itself is already missing: n = 50 means harmonics 1 to 49. The triangle
        // counts odd harmonics, so its first missing one is 2n - 1.
        EXPECT_LT(harmonic(saw, n) / a1, 1e-4) << "saw row " << row;
        const float* tri = &t->fTriTBL[size_t(row) * W];
        const double t1 = harmonic(tri, 1);
        for (int k : {2, 3, n - 1}) {
            const int h = 2 * k - 1;
            const double expected = rolloff(fs, row, kPi / 8000.0, k) / (double(h) * h);
            EXPECT_NEAR(harmonic(tri, h) / t1, expected, 2e-4) << "triangle row " << row << " harmonic " << h;
        }
        EXPECT_LT(harmonic(tri, 2 * n - 1) / t1, 1e-4);
        EXPECT_LT(harmonic(tri, 2) / t1, 1e-4);
        // Column 2048 repeats column 0, so interpolation past column 2047 needs no wrap.
        EXPECT_EQ(saw[2048], saw[0]);
        EXPECT_EQ(tri[2048], tri[0]);
    }
}

TEST_P(SR4TablesAtRate, LoudestRowPeaksAtHalfAndWindowsTopAtZero) {
    const float fs = GetParam();
    auto t = CSR4Tables::Build(fs);
    float sawPeak = 0.0f, triPeak = 0.0f;
    for (float v : t->fSawTBL)
        sawPeak = std::max(sawPeak, std::fabs(v));
    for (float v : t->fTriTBL)
        triPeak = std::max(triPeak, std::fabs(v));
    EXPECT_NEAR(sawPeak, 0.5f, 1e-6f);
    EXPECT_NEAR(triPeak, 0.5f, 1e-6f);
    for (int row = 0; row < CSR4Tables::kRows; ++row) {
        const float* w = &t->fWinTBL[size_t(row) * CSR4Tables::kColumns];
        const float top = *std::max_element(w, w + 2048);
        ASSERT_NEAR(top, 0.0f, 1e-6f) << row;
        ASSERT_EQ(w[2048], 0.0f);
    }
}

TEST_P(SR4TablesAtRate, PitchTablesFollowTheirFormulas) {
    const float fs = GetParam();
    auto t = CSR4Tables::Build(fs);
    for (int i = 0; i < CSR4Tables::kRows; ++i) {
        // The entry is the phase step per sample in columns, 20.4 for row 69 at 44100 Hz, capped
        // at half a table.
        const double expected = std::min(2048.0 * 440.0 * std::pow(2.0, (i - 69) / 12.0) / fs, 1024.0);
        ASSERT_FLOAT_EQ(t->fSemiTBL[i], float(expected)) << i;
        if (440.0 * std::pow(2.0, (i - 69) / 12.0) > fs / 2.0) {
            ASSERT_EQ(t->fSemiTBL[i], 1024.0f) << i;
        }
    }
    for (int k = 0; k < 128; ++k)
        ASSERT_FLOAT_EQ(t->fCentTBL[k], float(std::pow(2.0, k / 1536.0)));
}

TEST_P(SR4TablesAtRate, FilterTablesFollowTheirFormulas) {
    const float fs = GetParam();
    auto t = CSR4Tables::Build(fs);
    for (int j = 0; j < CSR4Tables::kFilterSize; j += 97) {
        // Entries are 1/128 semitone apart, with index 8192 at about 523.25 Hz; the stride of 97
        // lands on varied fractions of a semitone.
        const double f = 523.2511306011972 * std::pow(2.0, (j - 8192) / 1536.0);
        const double w = 2.0 * kPi * std::min(f / fs, 0.5);
        const double p = t->fVcfLpfTBL[size_t(j)];
        // At f = fs / 2 the 3 dB condition (1 - p) / (1 + p) = sqrt(0.5) gives p of about 0.1716,
        // the smallest value expected in the table.
        ASSERT_GE(p, 0.17157399654388428 - 1e-7);
        // The one-pole stage y = (1 - p) x + p y[-1] is 3 dB down at f (below the clamp).
        if (f < 0.45 * fs) {
            const double gain2 = (1 - p) * (1 - p) / (1 - 2 * p * std::cos(w) + p * p);
            ASSERT_NEAR(gain2, 0.5, 1e-4) << j;
        }
        const double a = t->fVcfApfTBL[size_t(j)];
        ASSERT_TRUE(std::isfinite(a)) << j;
        ASSERT_LT(std::fabs(a), 1.0) << j;
        // Ladder, one-sample delay and the all-pass turn the resonance loop by half a cycle at f.
        if (f > 50.0 && f < 0.4 * fs) {
            using C = std::complex<double>;
            const C z1 = std::polar(1.0, -w);
            const C ladder = std::pow((1.0 - p) / (1.0 - p * z1), 4.0);
            const C loop = ladder * z1 * (-a + z1) / (1.0 - a * z1);
            ASSERT_LT(loop.real(), 0.0) << j;
            ASSERT_NEAR(loop.imag() / std::abs(loop), 0.0, 1e-3) << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, SR4TablesAtRate, ::testing::Values(44100.0f, 48000.0f, 96000.0f));

TEST(SR4Tables, Row69At44100HoldsFortyNineSawHarmonicsAndHighRowsOnlyTheFundamental) {
    EXPECT_NEAR(budget(44100.0, 69), 50.1, 0.02);
    auto t = CSR4Tables::Build(44100.0f);
    const float* saw = &t->fSawTBL[size_t(69) * CSR4Tables::kColumns];
    EXPECT_GT(harmonic(saw, 49), 1e-4);
    EXPECT_LT(harmonic(saw, 50), 1e-6);
    // Row 118 has a budget of 2.96, cut to 2, so harmonic 1 is left; row 117 has 3.13 and keeps
    // harmonic 2 as well.
    for (int row : {118, 139}) {
        const float* r = &t->fSawTBL[size_t(row) * CSR4Tables::kColumns];
        EXPECT_LT(harmonic(r, 2) / harmonic(r, 1), 1e-6) << row;
    }
    EXPECT_GT(harmonic(&t->fSawTBL[size_t(117) * CSR4Tables::kColumns], 2), 1e-4);
    // No filter entry is clamped at 44.1 kHz.
    EXPECT_GT(t->fVcfLpfTBL[CSR4Tables::kFilterSize - 1], 0.17157399654388428f);
}

TEST(SR4Tables, LowPassCoefficientHoldsItsMinimumFromIndex15771At32kHz) {
    auto t = CSR4Tables::Build(32000.0f);
    const float minimum = 0.17157399654388428f;
    // The frequency reaches 16 kHz, half the rate, at index 15771.3, so entry 15771 is compared
    // with a tolerance below.
    for (int j = 15772; j < CSR4Tables::kFilterSize; ++j)
        ASSERT_EQ(t->fVcfLpfTBL[size_t(j)], minimum) << j;
    EXPECT_NEAR(t->fVcfLpfTBL[15771], minimum, 1e-6f);
    EXPECT_GT(t->fVcfLpfTBL[15700], minimum);
}

TEST(SR4Tables, SetsArePerRateAndShared) {
    auto a = CSR4Tables::ForRate(44100.0f);
    auto b = CSR4Tables::ForRate(48000.0f);
    EXPECT_EQ(a, CSR4Tables::ForRate(44100.0f));
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(a->fSemiTBL[69], float(2048.0 * 440.0 / 44100.0));
    EXPECT_FLOAT_EQ(b->fSemiTBL[69], float(2048.0 * 440.0 / 48000.0));
}

TEST(SR4Tables, InverseTransformMatchesTheSeries) {
    CSR4IFFT fft;
    double re[2048] = {}, im[2048] = {};
    im[3] = 0.7;
    fft.Run(re, im);
    // The transform works in place and unscaled: bin 3 holding 0.7i contributes the real part of
    // 0.7i e^(ix), which is -0.7 sin x.
    for (int n = 0; n < 2048; n += 131)
        EXPECT_NEAR(re[n], -0.7 * std::sin(2.0 * kPi * 3 * n / 2048.0), 1e-9) << n;
    EXPECT_NEAR(fft.SineTable()[1], 0.003067956762965976, 1e-15);
    EXPECT_NEAR(fft.SineTable()[256], 0.7071067811865476, 1e-16);
    EXPECT_NEAR(fft.SineTable()[1536], -1.0, 1e-12);
}
