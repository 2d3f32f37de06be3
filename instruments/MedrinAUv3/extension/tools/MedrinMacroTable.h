#pragma once

// The Medrin setup manifest's macro rows: macro parameter i is processor parameter i, with
// quantised tables over the engine's selector ranges (each step a value the engine reads
// back as that choice), log curves for times and frequencies, and the step counts of the
// slice parameters' byte ranges.

#include <vector>

#include "MacroTable.h"

namespace medrin_resources {

std::vector<velmar::sorvik::tools::MacroRow> medrinMacroTable();

} // namespace medrin_resources
