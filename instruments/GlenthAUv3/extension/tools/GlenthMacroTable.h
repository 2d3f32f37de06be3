#pragma once

// The Glenth macro parameters. 0..13 are the places the Glenth panel and its tooltip
// texts fix: 0 the multisound, 1..4 the small knobs (attack, release, drive, LFO speed),
// 5 the large knob (volume), 6..11 the two effect slots (type and two edit values each),
// 12 pitch bend and 13 the damper. The rest reach every further program and effect
// parameter that changes the Glenth sound, so that programs and host automation cover the
// whole instrument.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace glenth_resources {

// The table, given the multisound names in source order.
std::vector<velmar::sorvik::tools::MacroRow> glenthMacroTable(const std::vector<std::string>& multisounds);

} // namespace glenth_resources
