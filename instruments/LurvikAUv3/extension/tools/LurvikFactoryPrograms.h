#pragma once

// The Lurvik factory bank: programs grouped by kind (Lead, Bass, Keys, Pad, Bell, Motion,
// Arp, FX, Basic), each built on the single cross-modulation of VCO 1 into the three
// carriers, and the base every program starts from.

#include <vector>

#include "FamilyResources.h"

namespace lurvik_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

const std::vector<Setting>& lurvikProgramBase();
const std::vector<FactoryProgram>& lurvikFactoryPrograms();

} // namespace lurvik_resources
