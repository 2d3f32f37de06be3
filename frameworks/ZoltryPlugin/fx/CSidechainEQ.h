#pragma once

// Coefficients of first-order low- and high-pass and second-order band-pass and
// band-reject sections for a detector path, in the equaliser's coefficient form.

#include "fx/CEqualizer.h"

namespace velmar::q9app {

class CSidechainEQ {
public:
    static void CalculateLowPassCoefficients(float frequency, SEQCoefficients* out, float sampleRate) noexcept;
    static void CalculateHighPassCoefficients(float frequency, SEQCoefficients* out, float sampleRate) noexcept;
    static void CalculateBandPassCoefficients(float frequency, float q, SEQCoefficients* out,
                                              float sampleRate) noexcept;
    static void CalculateBandRejectCoefficients(float frequency, float q, SEQCoefficients* out,
                                                float sampleRate) noexcept;
};

} // namespace velmar::q9app
