#pragma once

// The factory programs of the Varnel extension, written as changes to the Init program in
// the instrument's own units: program rows in their display range (levels 0..10, VCO
// semitones -24..24 as continuous values, intensities -10..10, list rows by choice
// number), effect types by their index in the slot's menu, effect parameters normalised.

#include <vector>

#include "FamilyResources.h"

namespace varnel_resources {

const std::vector<velmar::sorvik::tools::FactoryProgram>& varnelFactoryPrograms();

// What every program (Init included) starts from: patch 1 is the panel's vibrato (MG 1 on
// every VCO's pitch), patch 2 its filter LFO (MG 1 on the cutoff), both at 0; patch 3 gives
// the mod wheel vibrato.
const std::vector<velmar::sorvik::tools::Setting>& varnelProgramBase();

} // namespace varnel_resources
