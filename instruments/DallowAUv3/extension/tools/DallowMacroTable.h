#pragma once

// The Dallow macro parameters: the four oscillators (waveform, multisound, pitch, level,
// tune) first, then noise, voice, filter, envelopes, LFOs, the modulation matrix, the
// effect slots and every further program parameter a musician edits, so that programs
// and host automation cover the whole instrument, and last the performance controls
// the controller map drives.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace dallow_resources {

// The table, given the multisound names in source order (the "Osc n PCM" selectors show them).
std::vector<velmar::sorvik::tools::MacroRow> dallowMacroTable(const std::vector<std::string>& multisoundNames);

} // namespace dallow_resources
