// The Tolvar macro parameters: macro parameter i drives processor parameter i. The pad
// parameters map linearly onto their range in their own units, in their own steps (the
// tempo in whole BPM); the globals are quantised onto the processor's selector steps.
#pragma once

#include <vector>

#include "PadMacroTable.h"

namespace tolvar_resources {

using velmar::sorvik::tools::pad::MacroRow;

// The processor parameter (and macro row) of parameter n of pad p.
int padRow(int pad, int n);

std::vector<MacroRow> tolvarMacroTable();

// The macro value that gives `value` (in the parameter's own units, or the selector's index
// for the globals) on a row of the table.
float macroValue(const MacroRow& row, float value);

} // namespace tolvar_resources
