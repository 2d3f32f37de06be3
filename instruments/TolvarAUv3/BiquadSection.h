// The second-order section the isolator and the parametric EQ run per channel:
// y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2, with the feedback coefficients stored negated.
#pragma once

#include <array>
#include <cstddef>

namespace velmar::tarnvex {

// b0, b1, b2, a1, a2.
using BiquadCoefficients = std::array<float, 5>;

// A section's memory for left and right: the two previous inputs and outputs.
struct BiquadSection {
    std::array<float, 2> x1{}, x2{}, y1{}, y2{};

    float process(const BiquadCoefficients& c, size_t ch, float x) noexcept {
        const float y = c[0] * x + c[1] * x1[ch] + c[2] * x2[ch] + c[3] * y1[ch] + c[4] * y2[ch];
        x2[ch] = x1[ch];
        x1[ch] = x;
        y2[ch] = y1[ch];
        y1[ch] = y;
        return y;
    }
};

} // namespace velmar::tarnvex
