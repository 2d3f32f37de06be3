#pragma once

// Vossel's Init and factory programs, in the processor's plain units, grouped by kind:
// chip leads, basses, pads, bells, arpeggio echoes, noise percussion and sound effects.

#include <vector>

#include "FamilyResources.h"

namespace vossel_resources {

// Every parameter: the table's defaults with the wheel bringing in a vibrato.
std::vector<velmar::sorvik::tools::Setting> vosselInitSettings();
std::vector<velmar::sorvik::tools::FactoryProgram> vosselFactoryPrograms();

} // namespace vossel_resources
