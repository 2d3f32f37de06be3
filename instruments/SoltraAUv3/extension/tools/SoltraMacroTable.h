#pragma once

// The Soltra macro parameters: 0..37 are the editor panel's controls, laid out for the
// panel's value texts (oscillators 1 and 2, filter, noise, drive, both envelopes,
// portamento, the wheels and bend range, MG 1 with its three routes to pitch, cutoff and
// amplitude, unison detune and spread, volume, the arpeggiator with its step (MG 2's
// tempo-synced period), detune); the rest reach every further program and effect parameter a musician edits,
// so that programs and host automation cover the whole instrument.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace soltra_resources {

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;

// The table, given the names of the effect slot's types in menu order.
std::vector<MacroRow> soltraMacroTable(const std::vector<std::string>& effectNames);

} // namespace soltra_resources
