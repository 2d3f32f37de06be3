/*
 * Random histories and tap tables go through the portable stereo kernel first, and its outputs are
 * compared with a double-precision sum written out here. The vector kernel, and the AVX2 one where
 * it can run, then get the same inputs and must reproduce the portable outputs exactly. Only the
 * portable kernel meets the reference sum, so the others depend on that check for their
 * correctness.
 */
#include "plugin/CFsInterpolationKernels.h"
#include "plugin/ProcessorFeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace SorvikiOS::AUv3;

// The scalar kernel is the interpolated pair of dot products per channel, and every stereo
// kernel this processor can run gives its outputs bit for bit, for the unrolled tap count
// and the others, for batches whose length is and is not a multiple of four, over
// histories and taps of mixed magnitudes.
TEST(FsInterpolationKernels, EveryKernelEqualsTheScalarOneBitForBit) {
    std::vector<std::pair<const char*, CFsStereoKernel>> kernels{{"vector", fskernels::StereoVector}};
    if (fskernels::StereoAvx2 && velmar::ostin::core::math::is_avx2_available())
        kernels.emplace_back("avx2", fskernels::StereoAvx2);
    for (int type : {0, 2, 3, 4}) {
        const CFsStereoKernel chosen = fskernels::StereoFor(type);
        EXPECT_TRUE(chosen == fskernels::StereoPortable || chosen == fskernels::StereoVector ||
                    (chosen == fskernels::StereoAvx2 && type == 4))
            << type;
    }

    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> scale(-6.0f, 6.0f);
    auto value = [&] { return unit(rng) * std::exp2(scale(rng)); };
    for (unsigned int taps : {4u, 24u, 48u, 96u}) {
        SCOPED_TRACE(taps);
        const unsigned int branches = 9, frames = 2048;
        std::vector<float> taps1(branches * taps), tables(2 * taps1.size()), history(2 * frames);
        // Each tap is stored twice in a row so that it lines up with the left and right samples of
        // the interleaved history. Offsets into tables are therefore twice those into taps1, which
        // is why the reference sum halves p.table.
        for (size_t i = 0; i < taps1.size(); ++i)
            taps1[i] = tables[2 * i] = tables[2 * i + 1] = value();
        for (float& v : history)
            v = value();
        std::uniform_int_distribution<uint32_t> start(0, frames - taps);
        std::uniform_int_distribution<uint32_t> branch(0, branches - 2);
        std::uniform_int_distribution<uint32_t> phase(0, 16383);
        std::vector<CFsTapPoint> points(203);
        // The ranges keep reads in bounds: the last start is frames - taps, and the highest lower
        // branch is 7 of 9, leaving branch 8 as its upper neighbour.
        for (CFsTapPoint& p : points)
            p = {start(rng), 2 * branch(rng) * taps, static_cast<float>(phase(rng)) / 16384.0f};

        const auto count = static_cast<unsigned int>(points.size());
        std::vector<float> left(count), right(count);
        fskernels::StereoPortable(history.data(), tables.data(), taps, points.data(), count, left.data(),
                                  right.data());
        for (unsigned int n = 0; n < count; ++n) {
            const CFsTapPoint& p = points[n];
            const float outputs[2] = {left[n], right[n]};
            for (unsigned int c = 0; c < 2; ++c) {
                double a = 0.0, b = 0.0, magnitude = 0.0;
                for (unsigned int k = 0; k < taps; ++k) {
                    const double x = history[2 * (p.history + k) + c];
                    const double lower = taps1[p.table / 2 + k], upper = taps1[p.table / 2 + taps + k];
                    a += lower * x;
                    b += upper * x;
                    magnitude += std::abs(lower * x) + std::abs(upper * x);
                }
                // The tolerance grows with the sum of absolute products, because terms of opposite
                // sign can cancel to a result far smaller than the rounding error they leave.
                ASSERT_NEAR(outputs[c], a + p.weight * (b - a), 1e-6 * magnitude) << n << ", channel " << c;
            }
        }
        for (const auto& [name, kernel] : kernels) {
            // Filling with 7 makes an output the kernel failed to write show up as a difference.
            std::vector<float> otherLeft(count, 7.0f), otherRight(count, 7.0f);
            kernel(history.data(), tables.data(), taps, points.data(), count, otherLeft.data(), otherRight.data());
            EXPECT_EQ(otherLeft, left) << name;
            EXPECT_EQ(otherRight, right) << name;
        }
    }
}
