#pragma once

// The factory programs of the Dallow extension, written as changes to the Init program in
// the instrument's own units: program rows in their display range (levels 0..10,
// semitones -24..24, list rows and multisounds by number), effect types by slot id,
// effect switches 0/1 and effect edits 0..127.

#include <vector>

#include "FamilyResources.h"

namespace dallow_resources {

// What Init sets beside the instrument's defaults: VCO 1 plays the piano multisound,
// the other oscillators are silent, and the effect edits sit mid-way. Every factory
// program starts from it.
const std::vector<velmar::sorvik::tools::Setting>& dallowInitSettings();

// The factory programs, grouped by kind: pianos, keys, pads, bells and mallets, basses,
// leads, drums and percussion, layers of multisounds and analog waveforms.
const std::vector<velmar::sorvik::tools::FactoryProgram>& dallowFactoryPrograms();

} // namespace dallow_resources
