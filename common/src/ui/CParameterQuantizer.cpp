/*
 * Forwards both conversions to CParameter, saturating the 64-bit counts to the int range it takes.
 */
#include "ui/CParameterQuantizer.h"

#include <algorithm>
#include <climits>

#include "plugin/CParameter.h"

namespace {

// Clamping before the cast keeps large counts from wrapping negative: 3000000000 becomes
// 2147483647.
int stepCount(uint64_t steps) { return static_cast<int>(std::min<uint64_t>(steps, INT_MAX)); }

} // namespace

int64_t CParameterQuantizer::Quantize(float ratio, uint64_t steps) const
{
    return CParameter::QuantizeToInt(ratio, stepCount(steps), 0);
}

float CParameterQuantizer::Regulate(uint64_t index, uint64_t steps) const
{
    return CParameter::RegulateFromInt(static_cast<int>(std::min<uint64_t>(index, INT_MAX)), stepCount(steps), 0);
}
