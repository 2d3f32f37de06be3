// Every two of a set of sounds (an instrument's factory programs) differ by more than
// `distinct` of their summed magnitudes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sorvik::testing {

inline void expectPairwiseDistinct(const std::vector<std::vector<float>>& sounds, double distinct,
                                   const char* what = "programs") {
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b) {
            double diff = 0.0, energy = 0.0;
            const size_t n = std::min(sounds[a].size(), sounds[b].size());
            for (size_t i = 0; i < n; ++i) {
                diff += std::fabs(double(sounds[a][i]) - double(sounds[b][i]));
                energy += std::fabs(double(sounds[a][i])) + std::fabs(double(sounds[b][i]));
            }
            EXPECT_GT(diff, distinct * energy) << what << " " << a << " and " << b;
        }
}

} // namespace sorvik::testing
