#pragma once

// The Jaspin macro parameters: what each control (and each further program or effect
// parameter a musician edits) drives in the instrument, and through which response curve.
// Indexes 0..21 are the Jaspin panel's bindings (19 controls, then the keyboard tracking
// and the arpeggiator latch); the rest reach every other program parameter that sounds
// and the second effect slot, so that programs and host automation cover the instrument.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace jaspin_resources {

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;

// The effect slot ids of the panel's twelve effect types, in knob order.
extern const std::vector<int> kPanelEffectSlots;
// The effect slot ids of every effect a slot offers, in menu order.
extern const std::vector<int> kEffectSlots;

std::vector<MacroRow> jaspinMacroTable();

} // namespace jaspin_resources
