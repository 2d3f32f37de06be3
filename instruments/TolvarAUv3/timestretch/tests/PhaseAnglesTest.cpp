// The stretcher's inline angles against the library functions they stand in for, bit for
// bit: the edge cases each branch takes, and a spread of ordinary values; and its four-lane
// sine and cosine, within an ulp of 1 of the library's.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "TolvarAUv3/timestretch/PhaseAngles.h"
#include "TolvarAUv3/timestretch/PhaseWrap.h"

using namespace verrickProTSM;

namespace {

uint32_t bitsOf(float x) {
    return std::isnan(x) ? 0x7fc00000u : std::bit_cast<uint32_t>(x);
}

TEST(PhaseAngles, FourLaneAtan2IsTheLibrarys) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Zeros (with each other, infinities, NaN and denormals), infinities, NaN, x = 1, ratios
    // past either end of the polynomial, every reduction range and quadrant.
    const float cases[][2] = {{0.0f, 1.0f},      {-0.0f, 1.0f},   {0.0f, -1.0f},    {-0.0f, -0.0f},
                              {1.0f, 0.0f},      {-1.0f, -0.0f},  {inf, 2.0f},      {2.0f, -inf},
                              {inf, -inf},       {nan, 1.0f},     {0.3f, 1.0f},     {1e30f, 1e-9f},
                              {1e-30f, 3.0f},    {-5e-9f, -2.0f}, {0.4f, 1.1f},     {0.6f, -1.0f},
                              {-1.0f, 1.05f},    {2.0f, 1.0001f}, {-3e7f, 1.5f},    {1e-38f, 1e-38f},
                              {-1e-40f, 3e-41f}, {7.0f, -2.5f},   {-0.437f, -1.0f}, {1.1875f, 1.0f},
                              {0.0f, inf},       {-0.0f, -inf},   {0.0f, nan},      {inf, 0.0f},
                              {-inf, -0.0f},     {nan, -0.0f},    {-0.0f, 1e-40f},  {3e-41f, -0.0f}};
    float y[4], x[4], out[4];
    const size_t count = sizeof cases / sizeof cases[0];
    for (size_t c = 0; c < count; c += 4) {
        for (size_t j = 0; j < 4; ++j) {
            y[j] = cases[(c + j) % count][0];
            x[j] = cases[(c + j) % count][1];
        }
        atan2Lanes(y, x, out);
        for (size_t j = 0; j < 4; ++j)
            EXPECT_EQ(bitsOf(out[j]), bitsOf(std::atan2(y[j], x[j]))) << y[j] << ", " << x[j];
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spectrum(-300.0f, 300.0f);
    std::uniform_int_distribution<uint32_t> word;
    for (int i = 0; i < 200000; ++i) {
        for (int j = 0; j < 4; ++j) {
            y[j] = i % 2 ? spectrum(random) : std::bit_cast<float>(word(random));
            x[j] = i % 2 ? spectrum(random) : std::bit_cast<float>(word(random));
        }
        atan2Lanes(y, x, out);
        for (int j = 0; j < 4; ++j)
            ASSERT_EQ(bitsOf(out[j]), bitsOf(std::atan2(y[j], x[j]))) << y[j] << ", " << x[j];
    }
}

// The scalar and the four-lane round, each value in every lane position.
TEST(PhaseAngles, RoundIsTheLibrarys) {
    const float cases[] = {0.0f,
                           -0.0f,
                           0.49999997f,
                           0.5f,
                           -0.5f,
                           1.5f,
                           -2.5f,
                           -0.3f,
                           8388607.5f,
                           8388608.0f,
                           -1.6777216e7f,
                           3e9f,
                           -3e38f,
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> values(std::begin(cases), std::end(cases));
    std::mt19937 random(5);
    std::uniform_int_distribution<uint32_t> word;
    std::uniform_real_distribution<float> phase(-40.0f, 40.0f);
    for (int i = 0; i < 400000; ++i)
        values.push_back(i % 2 ? phase(random) : std::bit_cast<float>(word(random)));
    for (size_t i = 0; i < values.size(); ++i) {
        const float x = values[i];
        ASSERT_EQ(bitsOf(roundHalfAway(x)), bitsOf(std::round(x))) << x;
        const lanes::F4 four{values[i], values[(i + 1) % values.size()], values[(i + 2) % values.size()],
                             values[(i + 3) % values.size()]};
        const lanes::F4 rounded = roundHalfAway(four);
        for (int j = 0; j < 4; ++j)
            ASSERT_EQ(bitsOf(rounded[j]), bitsOf(std::round(four[j]))) << four[j];
    }
}

// Every quadrant and its edges, the signs of zero, and phases over the whole range the
// reduction holds for.
TEST(PhaseAngles, FourLaneSineAndCosineStayWithinAnUlpOfOne) {
    const float halfPi = 1.5707964f;
    std::vector<float> values = {0.0f, -0.0f, 1e-30f, -1e-8f, 8191.9f, -8191.9f};
    for (int q = -8; q <= 8; ++q)
        for (const float offset : {-1e-3f, 0.0f, 1e-3f, 0.785f, -0.785f})
            values.push_back(float(q) * halfPi + offset);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> phase(-13.0f, 13.0f), wide(-8191.0f, 8191.0f);
    for (int i = 0; i < 400000; ++i)
        values.push_back(i % 4 ? phase(random) : wide(random));
    for (size_t i = 0; i + 4 <= values.size(); i += 4) {
        lanes::F4 sine, cosine;
        sincosLanes(lanes::Load(&values[i]), sine, cosine);
        for (int j = 0; j < 4; ++j) {
            const float x = values[i + size_t(j)];
            ASSERT_NEAR(sine[j], std::sin(x), 0x1p-23f) << x;
            ASSERT_NEAR(cosine[j], std::cos(x), 0x1p-23f) << x;
        }
    }
}

} // namespace
