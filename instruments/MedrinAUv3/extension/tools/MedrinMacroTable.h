#pragma once

// The Medrin setup manifest's macro rows: macro parameter i is processor parameter i, one to
// one (the engine's own tables already turn times, frequencies and the LFO rate into
// exponential curves, and the editor's texts and knob steps read the macro value as the
// engine's), with quantised tables over the engine's selector ranges (each step a value the
// engine reads back as that choice) and the step counts of the slice parameters' byte ranges.

#include <vector>

#include "MacroTable.h"

namespace medrin_resources {

std::vector<velmar::sorvik::tools::MacroRow> medrinMacroTable();

} // namespace medrin_resources
