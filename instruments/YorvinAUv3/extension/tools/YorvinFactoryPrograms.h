#pragma once

// The Yorvin Init settings and factory programs, in the instrument's own units, grouped
// by kind in their names: pianos, electric pianos, organs, strings and pads, choirs,
// bells and mallets, basses, plucked strings, brass and winds, leads, drums, effects,
// and chip sounds on the panel's waveforms.

#include <string>
#include <vector>

#include "FamilyResources.h"

namespace yorvin_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

// What every program starts from (the Init program).
const std::vector<Setting>& yorvinProgramBase();
// The programs, given the multisound names in source order (a program names its sound).
std::vector<FactoryProgram> yorvinFactoryPrograms(const std::vector<std::string>& multisounds);

} // namespace yorvin_resources
