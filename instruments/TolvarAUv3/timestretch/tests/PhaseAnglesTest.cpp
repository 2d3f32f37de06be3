// The stretcher's inline angles against the library functions they stand in for: its
// four-lane atan2 within a few ulps of the exact angle (the library's on the axes), its
// round bit for bit, and its four-lane sine and cosine within an ulp of 1 of the library's.
#include <gtest/gtest.h>

#include <array>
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

TEST(PhaseAngles, FourLaneAtan2IsWithinAFewUlpsOfTheExactAngle) {
    // On the axes and at zero (either sign of each) the library's value exactly: an empty bin
    // and the real bins at 0 and half the rate keep their angle and its sign.
    const float axes[][2] = {{0.0f, 1.0f},   {-0.0f, 1.0f},   {0.0f, -1.0f},  {-0.0f, -1.0f}, {0.0f, 0.0f},
                             {-0.0f, 0.0f},  {0.0f, -0.0f},   {-0.0f, -0.0f}, {1.0f, 0.0f},   {-1.0f, -0.0f},
                             {3e-41f, 0.0f}, {0.0f, -1e-40f}, {-2.5f, 0.0f},  {0.0f, 7e30f}};
    float y[4], x[4], out[4];
    const size_t count = sizeof axes / sizeof axes[0];
    for (size_t c = 0; c < count; c += 4) {
        for (size_t j = 0; j < 4; ++j) {
            y[j] = axes[(c + j) % count][0];
            x[j] = axes[(c + j) % count][1];
        }
        atan2Lanes(y, x, out);
        for (size_t j = 0; j < 4; ++j)
            EXPECT_EQ(bitsOf(out[j]), bitsOf(std::atan2(y[j], x[j]))) << y[j] << ", " << x[j];
    }
    // Every octant and its edges (|y| = |x|, either one tiny beside the other), spectrum-like
    // values, and finite values of any exponent whose ratio stays within the float range.
    const float edges[][2] = {{1.0f, 1.0f},   {-1.0f, 1.0f},  {1.0f, -1.0f},    {-1.0f, -1.0f},
                              {1e-30f, 3.0f}, {3.0f, 1e-30f}, {-1e-30f, -3.0f}, {1e-30f, -3.0f},
                              {0.4f, 1.1f},   {-1.1f, 0.4f},  {2.0f, 1.0001f},  {-1e-38f, 1e-38f}};
    std::vector<std::array<float, 2>> values;
    for (const auto& e : edges)
        values.push_back({e[0], e[1]});
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spectrum(-300.0f, 300.0f), exponent(-30.0f, 30.0f);
    for (int i = 0; i < 400000; ++i) {
        if (i % 2)
            values.push_back({spectrum(random), spectrum(random)});
        else
            values.push_back({spectrum(random) * std::exp2(exponent(random)),
                              spectrum(random) * std::exp2(exponent(random))});
    }
    for (size_t i = 0; i + 4 <= values.size(); i += 4) {
        for (size_t j = 0; j < 4; ++j) {
            y[j] = values[i + j][0];
            x[j] = values[i + j][1];
        }
        atan2Lanes(y, x, out);
        for (size_t j = 0; j < 4; ++j) {
            const double exact = std::atan2(double(y[j]), double(x[j]));
            ASSERT_NEAR(out[j], exact, 4e-7) << y[j] << ", " << x[j];
            ASSERT_LE(std::fabs(out[j]), 3.14159274f) << y[j] << ", " << x[j];
            ASSERT_EQ(std::signbit(out[j]), std::signbit(y[j])) << y[j] << ", " << x[j];
        }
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
