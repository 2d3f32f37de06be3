#include "plugin/CFsInterpolationKernels.h"
#include "plugin/ProcessorFeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace SorvikiOS::AUv3;

// Every stereo kernel this processor can run gives the scalar kernel's outputs bit for bit,
// for the unrolled tap count and the others, over histories and taps of mixed magnitudes.
TEST(FsInterpolationKernels, EveryKernelEqualsTheScalarOneBitForBit) {
    std::vector<std::pair<const char*, CFsStereoKernel>> kernels{{"vector", fskernels::StereoVector}};
    if (fskernels::StereoAvx2 && velmar::ostin::core::math::is_avx2_available())
        kernels.emplace_back("avx2", fskernels::StereoAvx2);
    // The dispatch picks one of them for every processor kind.
    for (int type : {0, 2, 3, 4}) {
        const CFsStereoKernel chosen = fskernels::StereoFor(type);
        EXPECT_TRUE(chosen == fskernels::StereoPortable || chosen == fskernels::StereoVector ||
                    chosen == fskernels::StereoAvx2)
            << type;
    }

    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> scale(-6.0f, 6.0f);
    auto value = [&] { return unit(rng) * std::exp2(scale(rng)); };
    for (unsigned int taps : {4u, 24u, 48u, 96u}) {
        SCOPED_TRACE(taps);
        const unsigned int branches = 9;
        std::vector<float> tables(branches * taps), history0(2 * 1024 + 4), history1(history0.size());
        for (float& v : tables)
            v = value();
        for (size_t i = 0; i < history0.size(); ++i) {
            history0[i] = value();
            history1[i] = value();
        }
        std::vector<CFsTapPoint> points(200);
        std::uniform_int_distribution<uint32_t> start(0, static_cast<uint32_t>(history0.size() - taps));
        std::uniform_int_distribution<uint32_t> branch(0, branches - 2);
        std::uniform_int_distribution<uint32_t> phase(0, 16383);
        for (CFsTapPoint& p : points)
            p = {start(rng), branch(rng) * taps, static_cast<float>(phase(rng)) / 16384.0f};

        const auto count = static_cast<unsigned int>(points.size());
        std::vector<float> left(count), right(count);
        fskernels::StereoPortable(history0.data(), history1.data(), tables.data(), taps, points.data(), count,
                                  left.data(), right.data());
        // The scalar kernel itself is the interpolated pair of dot products.
        for (unsigned int n = 0; n < count; ++n) {
            const CFsTapPoint& p = points[n];
            const std::vector<float>* histories[2] = {&history0, &history1};
            const float outputs[2] = {left[n], right[n]};
            for (int c = 0; c < 2; ++c) {
                double a = 0.0, b = 0.0, magnitude = 0.0;
                for (unsigned int k = 0; k < taps; ++k) {
                    const double x = (*histories[c])[p.history + k];
                    a += tables[p.table + k] * x;
                    b += tables[p.table + taps + k] * x;
                    magnitude += std::abs(tables[p.table + k] * x) + std::abs(tables[p.table + taps + k] * x);
                }
                ASSERT_NEAR(outputs[c], a + p.weight * (b - a), 1e-6 * magnitude) << n;
            }
        }
        for (const auto& [name, kernel] : kernels) {
            std::vector<float> otherLeft(count, 7.0f), otherRight(count, 7.0f);
            kernel(history0.data(), history1.data(), tables.data(), taps, points.data(), count, otherLeft.data(),
                   otherRight.data());
            EXPECT_EQ(otherLeft, left) << name;
            EXPECT_EQ(otherRight, right) << name;
        }
    }
}
