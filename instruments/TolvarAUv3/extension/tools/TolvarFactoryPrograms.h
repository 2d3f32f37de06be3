// The Tolvar factory bank: Init (six loops of different kinds, each played once at the host
// tempo) and the programs grouped by kind, each setting all six pads and the globals.
#pragma once

#include <vector>

#include "PadResourceWriter.h"

namespace tolvar_resources {

using velmar::sorvik::tools::pad::MacroRow;
using velmar::sorvik::tools::pad::PadProgram;

PadProgram tolvarInitProgram(const std::vector<MacroRow>& table);
std::vector<PadProgram> tolvarFactoryPrograms(const std::vector<MacroRow>& table);

} // namespace tolvar_resources
