// The sample player's fixed curves: envelope times (ms) by 7-bit index, pan gains by
// position 0 (left) to 100 (right), and the output level as amplitudes where 32767 is
// unity gain.
#pragma once

#include <array>

namespace velmar::tarnvex::tables {

extern const std::array<float, 128> kAttackMs;
extern const std::array<float, 128> kReleaseMs;
extern const std::array<float, 101> kPan;
extern const std::array<int, 128> kOutputLevel;

} // namespace velmar::tarnvex::tables
