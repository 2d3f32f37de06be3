#pragma once

// The wave-sequence instrument's factory programs: rhythm patterns of the factory cards'
// first bank through the amp, cabinet and effect board, grouped by style (clean, crunch,
// lead, funk with the wah, washes, motion), and the base every program starts from.
// Values are the processor's normalised ones.

#include <vector>

#include "FamilyResources.h"

namespace brenik_resources {

std::vector<velmar::sorvik::tools::Setting> brenikProgramBase();
std::vector<velmar::sorvik::tools::FactoryProgram> brenikFactoryPrograms();

} // namespace brenik_resources
