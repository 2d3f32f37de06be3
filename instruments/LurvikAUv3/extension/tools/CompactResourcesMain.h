#pragma once

// The body of the Lurvik, Pendro and Rillet resource generators: the family generator's
// (FamilyResourcesMain.h) with the compact instruments' normalisation of display units.

#include <utility>

#include "CompactMacroRows.h"
#include "FamilyResourcesMain.h"

namespace compact_resources {

using CompactResources = velmar::sorvik::tools::FamilyGenerator;

template <class Vst> int compactMain(int argc, char** argv, CompactResources resources) {
    resources.normaliser = &normaliser;
    return velmar::sorvik::tools::familyResourcesMain<Vst>(argc, argv, std::move(resources));
}

} // namespace compact_resources
