#pragma once

// The Hespa macro parameters: what each editor control (and each further program
// or effect parameter a musician edits) drives in the instrument, and through which
// response curve. Indexes 0..40 are the editor panel's bindings (21, 27 and 33 its patch
// routes); the rest reach every program and effect parameter the panel does not show,
// so that programs and host automation cover the whole instrument.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace hespa_resources {

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;

// The table, given the names of the effect slot's types in menu order.
std::vector<MacroRow> hespaMacroTable(const std::vector<std::string>& effectNames);

} // namespace hespa_resources
