#pragma once

// The factory programs of the Jaspin extension, written as changes to the program base in
// the instrument's own units: program rows in their display range (levels 0..10, semitones
// -24..24, intensities -10..10, list rows by choice number), effect types by slot id (0-29),
// effect switches 0 or 1, effect edit values 0..127.

#include <vector>

#include "FamilyResources.h"

namespace jaspin_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

const std::vector<FactoryProgram>& jaspinFactoryPrograms();

// What every program (Init included) starts from: velocity opens the filter a little
// (patch 1), the wheel brings in MG 1 vibrato (patch 2), MG 2 steps the arpeggiator at
// 1/16 and the slaves take the frequency modulation.
const std::vector<Setting>& jaspinProgramBase();

} // namespace jaspin_resources
