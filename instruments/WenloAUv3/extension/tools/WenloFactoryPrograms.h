#pragma once

// The factory programs of the Wenlo extension, written as changes to the Init program in
// the instrument's own units: program rows in their display range (levels 0..10,
// semitones -24..24, tunes in cents, intensities -10..10, list rows by choice number; the
// MG waveforms by their five choices), effect types by their index in the slot's menu,
// effect parameters normalised.

#include <vector>

#include "FamilyResources.h"

namespace wenlo_resources {

const std::vector<velmar::sorvik::tools::FactoryProgram>& wenloFactoryPrograms();

// What every program (Init included) starts from: one VPM pair (sine on sine, harmonic
// 1), the second pair silent; patch 1 is the panel's vibrato and patch 2 a filter LFO (MG 1
// on pitch and cutoff, both at 0); the wheel adds vibrato (patch 3) and the first pair's
// depth (patch 4).
const std::vector<velmar::sorvik::tools::Setting>& wenloProgramBase();

} // namespace wenlo_resources
