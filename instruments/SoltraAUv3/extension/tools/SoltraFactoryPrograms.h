#pragma once

// The factory programs of the Soltra extension, written as changes to the Init program in
// the instrument's own units: program rows in their display range (levels 0..10, semitones
// -24..24, tunes in cents, intensities -10..10, list rows by choice number), effect types
// by their index in the slot's menu, effect parameters normalised.

#include <vector>

#include "FamilyResources.h"

namespace soltra_resources {

const std::vector<velmar::sorvik::tools::FactoryProgram>& soltraFactoryPrograms();

// What every program (Init included) starts from: virtual patches 1-3 are the panel's MG 1
// routes to pitch, cutoff and amplitude, patch 4 the mod wheel vibrato, all at 0.
const std::vector<velmar::sorvik::tools::Setting>& soltraProgramBase();

} // namespace soltra_resources
