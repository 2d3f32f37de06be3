#pragma once

// The Wenlo macro parameters: 0..30 are the editor panel's controls, in the order of its
// value texts (the two VPM pairs with depth, carrier wave, pitch, harmonic, level and tune;
// filter; vibrato; both envelopes; MG 1 rate, tempo division and sync; noise; portamento;
// master volume; keyboard tracking); the rest reach every further program and effect
// parameter a musician edits, so that programs and host automation cover the whole
// instrument.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace wenlo_resources {

// The table, given the names of the effect slot's types in menu order.
std::vector<velmar::sorvik::tools::MacroRow> wenloMacroTable(const std::vector<std::string>& effectNames);

} // namespace wenlo_resources
