#pragma once

// The Glenth Init settings and factory programs, in the instrument's own units, in the
// order of the panel's categories: keyboards, strings and voices, brass and winds, basses
// and leads, synthesizers, and the rest (plucked strings, mallets, bells, drums, effects).

#include <string>
#include <vector>

#include "FamilyResources.h"

namespace glenth_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

// What every program starts from (the Init program).
const std::vector<Setting>& glenthProgramBase();
// The programs, given the multisound names in source order (a program names its sound).
std::vector<FactoryProgram> glenthFactoryPrograms(const std::vector<std::string>& multisounds);

} // namespace glenth_resources
