#pragma once

// The Rillet factory bank: programs grouped by kind (Wobble, Bass, Lead, Stab, Pad, Motion,
// Arp, FX, Basic), each built on the cross-modulated pairs into the limited "VQ40" filter
// and the tempo-synced wobble, and the base every program starts from.

#include <vector>

#include "FamilyResources.h"

namespace rillet_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

const std::vector<Setting>& rilletProgramBase();
const std::vector<FactoryProgram>& rilletFactoryPrograms();

} // namespace rillet_resources
