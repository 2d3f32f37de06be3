#pragma once

// The factory programs of the Dallow extension, written as changes to the Init program in
// the instrument's own units: program rows in their display range (levels 0..10,
// semitones -24..24, list rows and multisounds by number), effect types by slot id,
// effect switches 0/1 and effect edits 0..127.

#include <vector>

#include "FamilyResources.h"

namespace dallow_resources {

// What Init sets beside the instrument's defaults: oscillators A and C play the piano,
// B the strings and D the warm pad, the XY pad sits at A and C, the pad's LFO patches are
// in place at depth 0, the wheel closes the filter and the effect edits sit mid-way.
// Every factory program starts from it.
const std::vector<velmar::sorvik::tools::Setting>& dallowInitSettings();

// The factory programs, grouped by kind: pianos, keys, pads, bells and mallets, basses,
// leads, drums and percussion, layers of multisounds and analog waveforms, and vector
// motion. Each sets all four oscillators and the XY pad's position.
const std::vector<velmar::sorvik::tools::FactoryProgram>& dallowFactoryPrograms();

} // namespace dallow_resources
