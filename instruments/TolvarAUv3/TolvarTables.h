// The sample player's fixed curves: envelope times (ms) by 7-bit index, pan gains by
// position 0 (left) to 100 (right). The output level is the drum machines' one
// (PadGainTables::kOutputLevel).
#pragma once

#include <array>

namespace velmar::tarnvex::tables {

extern const std::array<float, 128> kAttackMs;
extern const std::array<float, 128> kReleaseMs;
extern const std::array<float, 101> kPan;

} // namespace velmar::tarnvex::tables
