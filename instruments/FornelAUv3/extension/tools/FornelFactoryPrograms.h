#pragma once

// Fornel's Init settings and factory programs, in the parameters' own units, grouped by
// kind: leads, basses, bells, keys, pads, chords, sequences, drum kits and effects.

#include <functional>
#include <string>
#include <vector>

#include "FamilyResources.h"

namespace fornel_resources {

// Every parameter, as Init sets it; each program starts from it.
std::vector<velmar::sorvik::tools::Setting> fornelInitSettings();
// `effect` answers the slot type of an effect name.
std::vector<velmar::sorvik::tools::FactoryProgram> fornelFactoryPrograms(
    const std::function<int(const std::string&)>& effect);

} // namespace fornel_resources
