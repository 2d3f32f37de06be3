// The Ismer factory kits: four drum sounds each (notes 36..39) and the effect, in the
// voices' own units, grouped by kind: classic analogue, electro, techno, industrial,
// percussion, and noise and effects. Init is a plain analogue kit.
#pragma once

#include <vector>

#include "FamilyResources.h"

namespace ismer_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

// Every parameter, as Init sets it: each kit starts from here.
std::vector<Setting> ismerProgramBase();
std::vector<FactoryProgram> ismerFactoryPrograms();
// The processor's normalised value of a setting in the voices' units.
float ismerNormalised(const Setting& setting);

} // namespace ismer_resources
