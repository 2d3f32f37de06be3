// The stretcher's inline angles against the library functions they stand in for: its
// four-lane atan2 within a few ulps of the exact angle (the library's on the axes), its
// round bit for bit, and its four-lane sine and cosine within an ulp of 1 of the library's;
// the eight lanes where AVX2 runs (round, wrap, atan2, sine, cosine) bit for bit the four's.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "TolvarAUv3/timestretch/PhaseAngles.h"
#include "TolvarAUv3/timestretch/PhaseAngles8.h"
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

#if defined(__x86_64__)
// Eight values through the eight-lane round, wrap, atan2 (of y and x), sine and cosine.
__attribute__((target("avx2"))) void eightLanes(const float* y, const float* x, float* rounded,
                                                float* wrapped, float* angle, float* sine, float* cosine) {
    lanes8::Store(rounded, lanes8::roundHalfAway(lanes8::Load(x)));
    lanes8::Store(wrapped, lanes8::wrapPhase(lanes8::Load(x)));
    lanes8::Store(angle, lanes8::atan2Lanes(lanes8::Load(y), lanes8::Load(x)));
    lanes8::F8 s, c;
    lanes8::sincosLanes(lanes8::Load(x), s, c);
    lanes8::Store(sine, s);
    lanes8::Store(cosine, c);
}
#endif

TEST(PhaseAngles, EightLanesAreTheFourLanesBitForBit) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "no AVX2 here";
    // Zeros of either sign, the axes, rounding halves, the edges of the reduction and of the
    // round, then spectrum-like values and phases.
    std::vector<float> values = {0.0f,   -0.0f,   1.0f,    -1.0f,    0.5f,       -0.5f,       1.5f, -2.5f,
                                 1e-30f, -3e-41f, 8191.9f, -8191.9f, 8388608.0f, -8388607.5f, 3e9f, -7e30f};
    std::mt19937 random(23);
    std::uniform_real_distribution<float> spectrum(-300.0f, 300.0f), phase(-13.0f, 13.0f),
        wide(-8191.0f, 8191.0f);
    for (int i = 0; i < 400000; ++i)
        values.push_back(i % 3 == 0 ? spectrum(random) : i % 3 == 1 ? phase(random) : wide(random));
    for (size_t i = 0; i + 16 <= values.size(); i += 8) {
        const float* y = &values[i + 8];
        const float* x = &values[i];
        float rounded[8], wrapped[8], angle[8], sine[8], cosine[8];
        eightLanes(y, x, rounded, wrapped, angle, sine, cosine);
        for (size_t half = 0; half < 8; half += 4) {
            float angle4[4];
            atan2Lanes(y + half, x + half, angle4);
            const lanes::F4 rounded4 = roundHalfAway(lanes::Load(x + half));
            const lanes::F4 wrapped4 = wrapPhase(lanes::Load(x + half));
            lanes::F4 sine4, cosine4;
            sincosLanes(lanes::Load(x + half), sine4, cosine4);
            for (size_t j = 0; j < 4; ++j) {
                ASSERT_EQ(bitsOf(rounded[half + j]), bitsOf(rounded4[j])) << x[half + j];
                ASSERT_EQ(bitsOf(wrapped[half + j]), bitsOf(wrapped4[j])) << x[half + j];
                ASSERT_EQ(bitsOf(angle[half + j]), bitsOf(angle4[j])) << y[half + j] << ", " << x[half + j];
                ASSERT_EQ(bitsOf(sine[half + j]), bitsOf(sine4[j])) << x[half + j];
                ASSERT_EQ(bitsOf(cosine[half + j]), bitsOf(cosine4[j])) << x[half + j];
            }
        }
    }
#else
    GTEST_SKIP() << "no eight lanes on this processor family";
#endif
}

} // namespace
