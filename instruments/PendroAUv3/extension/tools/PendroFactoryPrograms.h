#pragma once

// The Pendro factory bank: programs grouped by kind (Pad, Strings, Brass, Lead, Bass, Keys,
// Motion, Arp, FX, Basic), each built on four free oscillators and the unison stack
// spread across the stereo field, and the base every program starts from.

#include <vector>

#include "FamilyResources.h"

namespace pendro_resources {

using velmar::sorvik::tools::FactoryProgram;
using velmar::sorvik::tools::Setting;

const std::vector<Setting>& pendroProgramBase();
const std::vector<FactoryProgram>& pendroFactoryPrograms();

} // namespace pendro_resources
