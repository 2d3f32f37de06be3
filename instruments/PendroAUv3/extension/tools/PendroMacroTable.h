#pragma once

// The Pendro macro parameters. 0..9 are the panel's controls: the two sliders (unison
// spread and unison detune) and the eight knobs (attack, glide, release, the rate of MG 1
// that drives the programs' motion, the filter envelope's amount, the volume, cutoff and
// resonance). 10 and 11 are the bender and the damper. The rest reach every further
// program and effect parameter, among them each oscillator's waveform, pitch and level.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace pendro_resources {

std::vector<velmar::sorvik::tools::MacroRow> pendroMacroTable(const std::vector<std::string>& effectNames);

} // namespace pendro_resources
