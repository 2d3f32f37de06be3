// LFO tables shared by the multi-effect's modulation families: the speed shown for steps
// 1..100 and the phase increment of each step.
#pragma once

#include <cstdint>

namespace velmar::breniklib {

extern const float sm_afLfoDisplayTable[100];
extern const int32_t sm_aiLfoOffsetTable[101];

} // namespace velmar::breniklib
