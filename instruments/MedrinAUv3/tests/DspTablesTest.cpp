/*
 * Checks the numeric tables the slice player works from and the readers that copy loop samples
 * into a temporary buffer. The table tests compare entries with the formulas behind them, so a
 * changed constant shows up as a wrong figure. The reader tests mostly go through a small state
 * holder whose position, delay and data pointer carry over from one block to the next. The tests
 * set up the tables or state they use themselves, so they do not depend on the order they run in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CEngineREXSlicePlayer.h"
#include "CalculateRandom16.h"
#include "NSDSPTableTools.h"
#include "SliceSampleReaders.h"

namespace {

// Builds the tables before handing out the reference, so a test can run alone and still find them
// filled.
const VEngineDSPTables& tables() {
    NSDSPTableTools::EnsureTables();
    return NSDSPTableTools::GetEngineDSPTables();
}

} // namespace

TEST(MedrinDspTables, LevelEnvelopeAndFilterFigures) {
    const VEngineDSPTables& t = tables();
    // Entry 127 is unity gain; the entries above it amplify, up to about 32.1 (30 dB) at 255.
    // Entry 0 is a floor of one millionth (-120 dB), not zero.
    EXPECT_FLOAT_EQ(t.levelCurve[127], 1.0f);
    EXPECT_EQ(t.levelCurve[0], 0.000001f);
    EXPECT_NEAR(t.levelCurve[255], 32.1, 0.1);
    // Index 0 is a 4 ms stage: the decay falls by a factor of 4 per 4 ms.
    const double block = 64.0 / 44100.0 * 1000.0;
    // The entry is a multiplier applied once per 64-frame block. A block lasts 1.451 ms, so the
    // exponent is -2 * 1.451 / 4 = -0.726, which gives 0.605.
    EXPECT_NEAR(t.decay[0], std::pow(2.0, -2.0 * block / 4.0), 1e-6);
    EXPECT_NEAR(t.decay[0], 0.605, 0.001);
    EXPECT_FLOAT_EQ(t.attack[0], 1.1f);
    EXPECT_FLOAT_EQ(t.decay[127], 1.0f);
    // The reciprocal of an attack entry counts blocks, and times the block length it gives
    // milliseconds: index 1 comes to about 4.31 ms.
    EXPECT_NEAR(1.0 / t.attack[1] * block, 4.0 * std::pow(1.1, 100.0 / 128.0), 1e-3);
    // A pitch of 6000 cents reads a 44.1 kHz loop at its own speed, 7200 at twice.
    const double rateFactor = double(float(44100.0 / 535809.1577356271));
    // Increments are 16.16 fixed point: 65536 steps one source frame per output frame, and 1200
    // cents more double that to 131072. Adding 0.5 makes the cast round instead of truncate.
    EXPECT_EQ(int(float(t.pitch[6000]) * float(rateFactor) + 0.5f), 65536);
    EXPECT_NEAR(float(t.pitch[7200]) * rateFactor, 131072.0, 2.0);
    // The entry is a phase step per block on a 32-bit cycle. Dividing by 2^32 gives cycles per
    // block, and 44100 / 64 blocks per second turn that into 3 Hz.
    EXPECT_NEAR(double(t.lfoRate[64]) / 4294967296.0 * 44100.0 / 64.0, 3.0, 1e-4);
    // Filter coefficients of the lowest row keep the two-pole resonator stable.
    for (int c = 0; c < 1024; c += 101)
        EXPECT_LT(t.filterCoefficients[size_t(c)].b, 1.0f);
}

TEST(MedrinDspTables, SyncRatesAreCyclesOfQuarterNotesAt480Ticks) {
    const double quarters[16] = {16, 12, 8, 7, 6, 5, 4, 3, 2, 1.5, 1, 0.75, 0.5, 1.0 / 3.0, 0.25, 0.125};
    // A rate is the 32-bit phase step per tick, truncated. One quarter note is 480 ticks, so index
    // 10 holds 4294967296 / 480 = 8947848.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(kLFOSyncRates[i], int32_t(4294967296.0 / (480.0 * quarters[i]))) << i;
}

TEST(MedrinDspTables, RandomSequenceIsTheStatedOne) {
    // A fresh state always starts the same sequence, and each call advances it, so the three
    // expectations hold in this order only.
    RexRandomState state;
    EXPECT_EQ(CalculateRandom16(state), 13849);
    EXPECT_EQ(CalculateRandom16(state), 11998);
    EXPECT_EQ(CalculateRandom16(state), 64607);
}

// The table is 256 rows of six weights, one row per fractional phase, so row p starts at p * 6. A
// row's sum is the gain a constant signal gets from it.
TEST(MedrinDspTables, InterpolationPhasesSumToOnePlusSixMillionths) {
    InitializeInterpolationTables();
    for (int p = 0; p < 256; ++p) {
        double sum = 0.0;
        for (int t = 0; t < 6; ++t)
            sum += gIPTab[p * 6 + t];
        EXPECT_NEAR(sum, 1.000006, 1e-6) << p;
    }
    // Phase 0 gives the value two ahead.
    EXPECT_NEAR(gIPTab[2], 1.0, 1e-5);
}

namespace {

// Reader state kept between blocks. The buffer starts at -1, a value the tests do not expect
// anywhere, so an entry the reader left unwritten fails its comparison.
struct Read {
    std::vector<float> out = std::vector<float>(2060, -1.0f);
    int position = 0;
    ELoopPhase phase = kLoopPhaseForward;
    const uint16_t* data = nullptr;
    int delay = 0;

    void block(bool backward, int stop, int channels, int increment = 65536) {
        ReadSamplesToTemporaryBuffer(out.data(), 64, 0, increment, backward, kLoopModeOneShot, position, stop,
                                     stop, 0, phase, data, channels, delay);
    }
};

} // namespace

TEST(MedrinSampleReaders, StartDelayOfSeventyFramesSpansTwoBlocks) {
    std::vector<uint16_t> codes(1000);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = uint16_t(40000 + i);
    Read r;
    r.data = codes.data();
    r.delay = 70;
    r.block(false, 1000, 1);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(r.out[size_t(i)], kBiasedSilence) << i;
    EXPECT_EQ(r.out[64], 2048.0f + 40000.0f / 4096.0f); // the look-ahead starts at the slice
    EXPECT_EQ(r.position, 0);
    r.block(false, 1000, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r.out[size_t(i)], kBiasedSilence) << i;
    EXPECT_EQ(r.out[6], 2048.0f + 40000.0f / 4096.0f);
    // The first block uses up 64 of the 70 delay frames. The second is silent for the remaining 6
    // and then reads 64 - 6 = 58 frames.
    EXPECT_EQ(r.position, 58);
    EXPECT_EQ(r.delay, 0);
}

TEST(MedrinSampleReaders, SliceEndsWithinItsRange) {
    // Guard codes around the slice must never be read.
    std::vector<uint16_t> codes = {9, 9, 9, 100, 200, 300, 400, 9, 9, 9};
    // Start and stop count codes, not frames, so 3 to 7 is four mono frames or two stereo ones.
    // Backward reading starts just below its start: 7 down to 3 reads codes 6, 5, 4, 3.
    struct Case {
        const char* what;
        int start, stop, channels;
        bool backward;
        std::vector<float> expected; // first values of the block
    };
    // A 16-bit code reads as 2048 + code / 4096. Both parts fit a float's 24-bit mantissa, so the
    // results can be compared for exact equality.
    const auto v = [](int c) { return 2048.0f + float(c) / 4096.0f; };
    const Case cases[] = {
        {"forward mono", 3, 7, 1, false, {v(100), v(200), v(300), v(400), v(400), v(400)}},
        {"backward mono", 7, 3, 1, true, {v(400), v(300), v(200), v(100), v(100), v(100)}},
        {"backward stereo keeps left and right",
         7,
         3,
         2,
         true,
         {v(300), v(400), v(100), v(200), v(100), v(200)}},
        {"forward stereo repeats the last frame",
         3,
         7,
         2,
         false,
         {v(100), v(200), v(300), v(400), v(300), v(400)}},
        {"zero-frame slice is silent", 5, 5, 1, false, {kBiasedSilence, kBiasedSilence, kBiasedSilence}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read r;
        r.data = codes.data();
        r.position = c.start;
        r.block(c.backward, c.stop, c.channels);
        // The reader clears the data pointer once the slice has run out, here within the first
        // block; the rest of the block repeats the last frame.
        EXPECT_EQ(r.data, nullptr);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(r.out[i], c.expected[i]) << i;
        // Covers the 64 frames of the block and the six look-ahead frames after them, in which a
        // read past the slice would also show.
        for (int i = 0; i < (64 + 6) * c.channels; ++i)
            EXPECT_NE(r.out[size_t(i)], v(9)) << i;
    }
}

TEST(MedrinSampleReaders, FloatReaderCopiesValuesAndSilenceIsZero) {
    std::vector<float> values(200, 0.25f);
    const float* data = values.data();
    std::vector<float> out(2060, -1.0f);
    int position = 0, delay = 3;
    ELoopPhase phase = kLoopPhaseForward;
    ReadFloatSamplesToTemporaryBuffer(out.data(), 64, 0, 65536, false, kLoopModeOneShot, position, 200, 200,
                                      0, phase, data, 1, delay);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 0.25f);
    // Three of the 64 frames are delay, so 61 values are read. With 139 of the 200 left, the slice
    // is not over and the data pointer stays set.
    EXPECT_EQ(position, 61);
    EXPECT_NE(data, nullptr);
}
