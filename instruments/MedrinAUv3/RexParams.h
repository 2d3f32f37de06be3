// The loop player's 713 parameter records, in the runtime's 32-byte description layout:
// name, then the floats 0, 1, d (0.5 for "Polyphony" and "Notes To Slot", else 0.1) and 0.0001.
#pragma once

#include <array>

namespace velmar::sorvik::plugin::rex {

struct RexParamRecord {
    char name[16] = {};
    float values[4] = {0.0f, 1.0f, 0.1f, 0.0001f};
};
static_assert(sizeof(RexParamRecord) == 32);

inline constexpr int kRexParameterCount = 713;
const std::array<RexParamRecord, kRexParameterCount>& RexParams();

} // namespace velmar::sorvik::plugin::rex
