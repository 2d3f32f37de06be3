#pragma once

// The Vossel macro table: one macro parameter per processor parameter, in the processor's
// order (the editor binds tags 0-64 to them), then the sustain pedal. Every row is linear
// in the processor's normalised value, so a macro value is the value the editor shows.

#include <vector>

#include "FamilyResources.h"
#include "MacroTable.h"

namespace vossel_resources {

std::vector<velmar::sorvik::tools::MacroRow> vosselMacroTable();
// A setting in the parameter's plain units.
float vosselNormalised(const velmar::sorvik::tools::Setting& setting);

} // namespace vossel_resources
