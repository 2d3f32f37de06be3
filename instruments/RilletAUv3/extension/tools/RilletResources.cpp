// Writes the Rillet extension's resources into a Resources folder.
//
// Usage: RilletResources <Resources folder>

#include "CompactResourcesMain.h"
#include "RilletAUv3/RilletVst.h"
#include "RilletDescriptor.h"
#include "RilletFactoryPrograms.h"
#include "RilletMacroTable.h"
#include "RilletProgramLevels.h"

int main(int argc, char** argv) {
    namespace tools = velmar::sorvik::tools;
    compact_resources::CompactResources resources;
    resources.generatorName = "RilletResources";
    resources.instrumentName = rillet_extension::kInstrumentName;
    resources.descriptor = rillet_extension::makeDescriptor();
    resources.table = &rillet_resources::rilletMacroTable;
    resources.base = rillet_resources::rilletProgramBase();
    resources.programs = rillet_resources::rilletFactoryPrograms();
    resources.levels = rillet_resources::rilletProgramLevels();
    // Bend, the wheel (CC 1, which deepens the wobble) and the damper (CC 64) onto the
    // performance rows, the volumes (CC 7, 11), CC 5 the glide, the sound controllers as the
    // instrument's own controller map sends them (70 sustain, 71 resonance, 72 release, 73
    // attack, 74 cutoff, 75 decay, 79 the filter envelope's amount), 76 the crush, 77 the
    // wobble's amount and 78 the cross-modulation depth.
    resources.controllers = tools::joinControllers({
        tools::performanceControllers(),
        {{5, "Glide"}},
        tools::soundControllers(),
        {{76, "Crush"}, {77, "Wobble"}, {78, "Depth"}, {79, "Filter EG Int"}},
    });
    return compact_resources::compactMain<velmar::sorvik::plugin::rillet::RilletVst>(argc, argv,
                                                                                     std::move(resources));
}
