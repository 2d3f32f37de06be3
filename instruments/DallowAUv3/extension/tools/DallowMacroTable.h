#pragma once

// The Dallow macro parameters. The first 35 are the editor panel's, in its order: the four
// oscillators' wave (a multisound or an analog waveform) with pitch and tune, the XY pad
// mixing oscillator A with B and C with D, the LFO depth and rate of each pad axis, the
// filter type, cutoff and resonance, the envelopes, the panel's effect (slot 1) and the
// volume. Every further program parameter a musician edits follows, so that programs and
// host automation cover the whole instrument, and last the performance controls the
// controller map drives.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace dallow_resources {

// The table, given the multisound names in source order; an oscillator's wave selector
// lists them followed by the analog waveforms.
std::vector<velmar::sorvik::tools::MacroRow> dallowMacroTable(const std::vector<std::string>& multisoundNames);

} // namespace dallow_resources
