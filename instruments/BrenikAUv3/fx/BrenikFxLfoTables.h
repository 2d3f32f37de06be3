// LFO tables shared by the multi-effect's modulation families: the speed shown for steps
// 1..100, the phase increment of each step and the waveforms.
#pragma once

#include <cstdint>

namespace velmar::breniklib {

extern const float sm_afLfoDisplayTable[100];
extern const int32_t sm_aiLfoOffsetTable[101];
// Four waves of 129 entries laid end to end: a sine, a second shape added in by the
// shape control, a triangle and a ramp.
extern const float sm_afLfoTable[516];

} // namespace velmar::breniklib
