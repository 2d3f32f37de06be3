/*
 * Maps between normalised values, real ranges and integer steps with stateless functions. Both
 * quantisers share one clamp and differ in scaling: by steps with truncation, or by steps - 1 with
 * rounding. RegulateFromInt goes back from a step of the rounding kind.
 */
#include "plugin/CParameter.h"

#include <cmath>
#include <cstdint>

namespace {

// Truncates toward zero and limits to 0..steps - 1, clamping in float first so
// that out-of-range and NaN values never reach an undefined conversion.
int clampedStep(float position, int steps) noexcept {
    const int last = steps - 1;
    // The negated comparison is also true for NaN, which therefore lands on step 0.
    if (last <= 0 || !(position >= 1.0f))
        return 0;
    if (position >= static_cast<float>(last))
        return last;
    return static_cast<int>(position);
}

} // namespace

float CParameter::Regulate(float value, float min, float max) noexcept {
    if (min == max)
        return 0.0f;
    return (value - min) / (max - min);
}

float CParameter::Convert(float normalised, float min, float max) noexcept {
    return std::fma(max - min, normalised, min);
}

int CParameter::Quantize(float normalised, int steps, int offset) noexcept {
    return offset + clampedStep(static_cast<float>(steps) * normalised, steps);
}

int CParameter::QuantizeToInt(float normalised, int steps, int offset) noexcept {
    // With 4 steps, 0.4 becomes 3 * 0.4 + 0.5 = 1.7, step 1.
    return offset + clampedStep(std::fma(static_cast<float>(steps - 1), normalised, 0.5f), steps);
}

float CParameter::RegulateFromInt(int value, int steps, int offset) noexcept {
    if (steps < 2)
        return 0.0f;
    // Widened to 64 bits because the difference of two ints can overflow an int.
    int64_t i = int64_t(value) - int64_t(offset);
    if (i > steps - 1)
        i = steps - 1;
    if (i < 0)
        i = 0;
    return static_cast<float>(i) / static_cast<float>(steps - 1);
}

bool CParameter::SwitchOn(float normalised) noexcept {
    return normalised >= 0.5f;
}
