#pragma once

// The Varnel macro parameters: 0..28 are the editor panel's controls (portamento, bend,
// vibrato, pitch, waveform, oscillator modulation, modulation generator, filter,
// amplifier envelope, arpeggiator, unison detune, key hold, volume); the rest reach every further program
// and effect parameter a musician edits, so that programs and host automation cover the
// whole instrument.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace varnel_resources {

// The table, given the names of the effect slot's types in menu order.
std::vector<velmar::sorvik::tools::MacroRow> varnelMacroTable(const std::vector<std::string>& effectNames);

} // namespace varnel_resources
