#pragma once

// The Yorvin macro parameters. 0..16 are the controls of the Yorvin panel and what its
// tooltips name: the chip waveform (a choice of five multisounds), octave, jump (an
// envelope sweep of the pitch at each note start) and its height, the arpeggiator's run
// switch, type and speed, the amplifier envelope's four bars, the first effect slot's
// type (the panel's twelve) and two edit values, level, pitch bend and damper. The rest
// reach every further program and effect parameter a musician edits (the whole
// multisound list included), so that programs and host automation cover the instrument.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace yorvin_resources {

// The table, given the multisound names in source order.
std::vector<velmar::sorvik::tools::MacroRow> yorvinMacroTable(const std::vector<std::string>& multisounds);

} // namespace yorvin_resources
