/*
 * Checks the tables built for a sample rate, and the limiter's gain curve, against closed
 * formulas, slow direct sums and fixed reference values. No sound is rendered: the tests read the
 * table vectors themselves, and the wave tables are flat arrays in which row r starts at r *
 * kWaveRowLength. Most of the rate-dependent checks share one 44.1 kHz set, and harmonic()
 * measures the content of a single row.
 */
#include "VarnelAUv3/VarnelTables.h"
#include "synth/Limiter35.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

using namespace velmar::quenrel;

namespace {

constexpr double kTablePi = 3.14159265358979323846;

const VarnelRateTables& tables44k()
{
    // Built on the first call and held for the rest of the run, so the returned reference stays
    // valid.
    static const auto tables = VarnelRateTables::ForRate(44100.0);
    return *tables;
}

// Magnitude of harmonic h of one table row.
double harmonic(const std::vector<float>& table, int row, int h)
{
    std::complex<double> sum = 0.0;
    const float* p = table.data() + row * kWaveRowLength;
    // Exactly one cycle is summed. The closing sample at index 2048 is left out, because it
    // repeats sample 0 and would count that phase twice.
    for (int j = 0; j < 2048; ++j)
        sum += static_cast<double>(p[j]) * std::polar(1.0, -2.0 * kTablePi * h * j / 2048.0);
    // Dividing by half the cycle length makes a sine of amplitude A read as A; for h = 0 the
    // result would be twice the mean.
    return std::abs(sum) / 1024.0;
}

TEST(VarnelWaveBuilder, InverseTransformMatchesTheDirectSum)
{
    VarnelWaveBuilder builder;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<std::complex<double>> spectrum(2048);
    for (int i = 0; i < 2048; ++i) {
        spectrum[static_cast<size_t>(i)] = {value(random), value(random)};
        builder.re[static_cast<size_t>(i)] = spectrum[static_cast<size_t>(i)].real();
        builder.im[static_cast<size_t>(i)] = spectrum[static_cast<size_t>(i)].imag();
    }
    // The transform overwrites re and im in place, which is why the input is also kept in
    // spectrum. It is unscaled: the direct sum it must match has no 1/2048 factor.
    builder.RunIFFT();
    for (int t : {0, 1, 511, 1024, 2047}) {
        std::complex<double> direct = 0.0;
        for (int k = 0; k < 2048; ++k)
            direct += spectrum[static_cast<size_t>(k)] * std::polar(1.0, 2.0 * kTablePi * k * t / 2048.0);
        EXPECT_NEAR(builder.re[static_cast<size_t>(t)], direct.real(), 1e-9) << t;
        EXPECT_NEAR(builder.im[static_cast<size_t>(t)], direct.imag(), 1e-9) << t;
    }
}

TEST(VarnelWavetables, RowsAreBandLimitedToTheirNote)
{
    const auto& t = tables44k();
    // Row 69 (440 Hz) has N = 50: the sawtooth reaches harmonic 49, the triangle harmonic 97.
    EXPECT_GT(harmonic(t.fSawTBL, 69, 49), 1e-4);
    EXPECT_LT(harmonic(t.fSawTBL, 69, 50), 1e-6);
    EXPECT_GT(harmonic(t.fTriTBL, 69, 97), 1e-6);
    // Harmonic 98 would be near zero in any case, since it is even, so the upper limit is tested
    // on 99.
    EXPECT_LT(harmonic(t.fTriTBL, 69, 99), 1e-7);
    EXPECT_LT(harmonic(t.fTriTBL, 69, 2), 1e-7); // odd harmonics only
    // Rows 118-139 hold the fundamental alone.
    for (int row : {118, 130, 139}) {
        EXPECT_GT(harmonic(t.fSawTBL, row, 1), 0.01) << row;
        EXPECT_LT(harmonic(t.fSawTBL, row, 2), 1e-6) << row;
        EXPECT_LT(harmonic(t.fTriTBL, row, 3), 1e-6) << row;
    }
    // The row just below still has its second harmonic, which pins the change to between 117 and
    // 118.
    EXPECT_GT(harmonic(t.fSawTBL, 117, 2), 1e-3);
}

TEST(VarnelWavetables, ShapesPeaksAndClosedCycles)
{
    const auto& t = tables44k();
    // The peak is taken over the whole table, so at least one row reaches 0.5 and the others may
    // stay below it.
    for (const auto* table : {&t.fTriTBL, &t.fSawTBL}) {
        float peak = 0.0f;
        for (float sample : *table)
            peak = std::max(peak, std::fabs(sample));
        EXPECT_FLOAT_EQ(peak, 0.5f);
    }
    // The closing sample must equal the first exactly, so that interpolating after sample 2047 can
    // read on without wrapping.
    for (const auto* table : {&t.fTriTBL, &t.fSawTBL, &t.fWinTBL})
        for (int row = 0; row < kWaveRows; ++row)
            ASSERT_EQ((*table)[static_cast<size_t>(row * kWaveRowLength + 2048)],
                      (*table)[static_cast<size_t>(row * kWaveRowLength)]);
    const float* tri = t.fTriTBL.data() + 60 * kWaveRowLength;
    const float* saw = t.fSawTBL.data() + 60 * kWaveRowLength;
    EXPECT_LT(tri[0], -0.3f); // minimum at 0, maximum half-way
    EXPECT_GT(tri[1024], 0.3f);
    EXPECT_LT(saw[100], saw[1000]); // a rising ramp
    EXPECT_LT(saw[1000], saw[1900]);
    // The sync-edge window is about 0 mid-cycle and falls towards -1 at the ends.
    const float* window = t.fWinTBL.data() + 60 * kWaveRowLength;
    EXPECT_NEAR(window[1024], 0.0f, 0.05f);
    EXPECT_LT(window[2], -0.5f);
    EXPECT_GE(window[2], -1.01f);
}

TEST(VarnelPitchTables, IncrementsFollowThePitchAndStayBelowHalfACycle)
{
    const auto& t = tables44k();
    // Table samples per frame: about 20.43 for 440 Hz at this rate.
    EXPECT_NEAR(t.fSemiTBL[69], 2048.0 * 440.0 / 44100.0, 1e-3);
    // 1024 is half of the 2048-sample cycle; a larger step would mean a pitch above half the
    // sample rate.
    for (float increment : t.fSemiTBL)
        EXPECT_LE(increment, 1024.0f);
    EXPECT_FLOAT_EQ(t.fCentTBL[0], 1.0f);
    // 1536 is 12 * 128, so an entry is 1/128 of a semitone and the last one, about 1.059, stops
    // just short of the next semitone.
    EXPECT_NEAR(t.fCentTBL[127], std::pow(2.0, 127.0 / 1536.0), 1e-6);
    // Two rates give two sets; the 48 kHz one plays the same pitch with a smaller increment.
    const auto t48 = VarnelRateTables::ForRate(48000.0);
    EXPECT_NEAR(t48->fSemiTBL[69], 2048.0 * 440.0 / 48000.0, 1e-3);
    // t48 still holds the first set, so equal pointers show that a repeated request shares it
    // instead of building another.
    EXPECT_EQ(VarnelRateTables::ForRate(48000.0).get(), t48.get());
}

TEST(VarnelFilterTables, LadderAndVq40TablesAreUsable)
{
    const auto& t = tables44k();
    for (size_t i = 0; i < t.fVcfLpfTBL.size(); ++i) {
        ASSERT_TRUE(std::isfinite(t.fVcfLpfTBL[i]) && std::isfinite(t.fVcfApfTBL[i])) << i;
        ASSERT_GE(t.fVcfLpfTBL[i], 0.17157399654388428f);
        // A recursive stage with its pole at 1 or beyond would never settle.
        ASSERT_LT(t.fVcfLpfTBL[i], 1.0f);
    }
    // The pole falls as the frequency rises.
    EXPECT_GT(t.fVcfLpfTBL[0], t.fVcfLpfTBL[kVcfTableCentre]);
    EXPECT_GT(t.fVcfLpfTBL[kVcfTableCentre], t.fVcfLpfTBL[kVcfTableSize - 1]);
    EXPECT_FLOAT_EQ(t.vq40Limit[87], 1.161001f);
    EXPECT_FLOAT_EQ(t.vq40Limit[97], 1.131613f);
    // Entry 128 is in use, so these tables need at least 129 entries.
    EXPECT_FLOAT_EQ(t.vq40Limit[128], 1.001f);
    EXPECT_FLOAT_EQ(t.vq40Resonance[128], 1.1610008f);
    EXPECT_FLOAT_EQ(t.vq40Resonance[0], 1e-5f);
    for (int k = 0; k < kVq40TableSize; ++k) {
        ASSERT_TRUE(std::isfinite(t.vq40Pole[static_cast<size_t>(k)]));
        ASSERT_TRUE(std::isfinite(t.vq40Feedback[static_cast<size_t>(k)]));
    }
}

TEST(Limiter35, PassesSmallSignalsAndCeilsAtOne)
{
    using velmar::sorvik::synth::Limiter35;
    EXPECT_FLOAT_EQ(Limiter35(1.0f), 0.2335365f);
    EXPECT_FLOAT_EQ(Limiter35(-1.0f), -0.2335365f);
    // Magnitudes above 1 are treated as 1.
    EXPECT_FLOAT_EQ(Limiter35(2.0f), Limiter35(1.0f));
    EXPECT_FLOAT_EQ(Limiter35(0.05f), 0.05f);
    EXPECT_NEAR(Limiter35(0.1f), 0.09996f, 2e-5);
    // The gain is looked up at 512 * |x| and multiplied by x: 0.25 gives entry 128, and 0.25 *
    // 0.7594805 = 0.18987.
    EXPECT_NEAR(Limiter35(0.25f), 0.189870, 1e-5);
    EXPECT_NEAR(Limiter35(0.5f), 0.212832, 1e-5);
    EXPECT_FLOAT_EQ(Limiter35(-0.3f), -Limiter35(0.3f));
    const auto& table = velmar::sorvik::synth::Limiter35Table();
    EXPECT_FLOAT_EQ(table[64], 0.9975866f);
    EXPECT_FLOAT_EQ(table[128], 0.7594805f);
    EXPECT_FLOAT_EQ(table[256], 0.4256643f);
    // The gain may hold or fall as the level rises, but not grow.
    for (size_t i = 1; i < table.size(); ++i)
        ASSERT_LE(table[i], table[i - 1]) << i;
}

// The vector kernels pass x through where 512|x| lies below kLimiter35Unity: there the
// limiter returns x bit for bit, signed zeros and the smallest normal values included.
TEST(Limiter35, ReturnsItsInputBitForBitWhereTheGainsAreOne)
{
    using velmar::sorvik::synth::kLimiter35Unity;
    using velmar::sorvik::synth::Limiter35;
    const auto& table = velmar::sorvik::synth::Limiter35Table();
    for (int i = 0; i <= int(kLimiter35Unity); ++i)
        ASSERT_EQ(table[size_t(i)], 1.0f) << i;
    // The first entry past the range must differ from 1, so the constant cannot be set lower than
    // the table allows.
    EXPECT_NE(table[size_t(kLimiter35Unity) + 1], 1.0f);
    const float edge = kLimiter35Unity / 512.0f;
    std::vector<float> inputs = {0.0f, -0.0f, 1e-38f, -1e-38f, std::nextafter(edge, 0.0f),
                                 -std::nextafter(edge, 0.0f)};
    std::mt19937 random(5);
    std::uniform_real_distribution<float> within(-edge, edge);
    for (int i = 0; i < 100000; ++i)
        inputs.push_back(within(random));
    for (float x : inputs) {
        ASSERT_LT(std::fabs(x) * 512.0f, kLimiter35Unity) << x;
        // Compared as bits because 0.0f == -0.0f, so a lost sign would pass a plain comparison.
        ASSERT_EQ(std::bit_cast<uint32_t>(Limiter35(x)), std::bit_cast<uint32_t>(x)) << x;
    }
    // Just past the range the gain falls below 1.
    EXPECT_LT(Limiter35(0.06f), 0.06f);
}

} // namespace
