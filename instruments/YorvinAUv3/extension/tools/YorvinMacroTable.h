#pragma once

// The Yorvin macro parameters. 0..16 follow the places the Yorvin panel gives its
// controls (multisound, octave, arpeggiator, fine tune, key hold, voice mode, LFO speed,
// the amplifier envelope's four bars, the first effect slot's type and two edit values,
// volume, pitch bend, damper); the rest reach every further program and effect parameter a
// musician edits, so that programs and host automation cover the whole instrument.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace yorvin_resources {

// The table, given the multisound names in source order.
std::vector<velmar::sorvik::tools::MacroRow> yorvinMacroTable(const std::vector<std::string>& multisounds);

} // namespace yorvin_resources
