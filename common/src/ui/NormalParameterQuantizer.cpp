/*
 * Converts a ratio to a step index and back, giving 0 for fewer than two steps.
 */
#include "ui/NormalParameterQuantizer.h"

#include <algorithm>
#include <cmath>

int64_t NormalParameterQuantizer::Quantize(float ratio, uint64_t steps) const
{
    if (steps < 2)
        return 0;
    const float scaled = ratio * 2.0f * static_cast<float>(steps - 1);
    if (std::isnan(scaled))
        return 0;
    // Kept inside the 32-bit range the step is computed in.
    const auto k = static_cast<int32_t>(std::lround(std::clamp(scaled, -1.0e9f, 1.0e9f)));
    // With 5 steps, ratio 0.1 scales to 0.8, rounds to 1 and gives step 1.
    return static_cast<int32_t>(k + 1) >> 1;
}

float NormalParameterQuantizer::Regulate(uint64_t index, uint64_t steps) const
{
    if (steps < 2)
        return 0.0f;
    return static_cast<float>(index) / static_cast<float>(steps - 1);
}
