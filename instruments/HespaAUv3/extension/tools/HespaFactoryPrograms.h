#pragma once

// The factory programs of the Hespa extension, written as changes to the Init program in
// the instrument's own units: program rows in their display range (levels 0..10,
// semitones -24..24, intensities -10..10, list rows by choice number), effect types by
// their index in the slot's menu, effect parameters as normalised values.

#include <vector>

#include "FamilyResources.h"

namespace hespa_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

const std::vector<FactoryProgram>& hespaFactoryPrograms();

// What every program (Init included) starts from: patch routes 1-3 belong to the panel's
// MG 1, MG 2 and envelope jacks and are unpatched.
const std::vector<Setting>& hespaProgramBase();

} // namespace hespa_resources
