#pragma once

// The keyboard's factory programs, grouped by kind (electric pianos, pianos, clavs, organs,
// strings and pads, layers and splits, basses, bells and mallets, effects), and the base every
// program starts from. Values are the engine's normalised ones.

#include <vector>

#include "FamilyResources.h"

namespace krevis_resources {

std::vector<velmar::sorvik::tools::Setting> krevisProgramBase();
std::vector<velmar::sorvik::tools::FactoryProgram> krevisFactoryPrograms();

} // namespace krevis_resources
