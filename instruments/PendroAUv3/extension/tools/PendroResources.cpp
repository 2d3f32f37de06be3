// Writes the Pendro extension's resources into a Resources folder.
//
// Usage: PendroResources <Resources folder>

#include "CompactResourcesMain.h"
#include "PendroAUv3/PendroVst.h"
#include "PendroDescriptor.h"
#include "PendroFactoryPrograms.h"
#include "PendroMacroTable.h"
#include "PendroProgramLevels.h"

int main(int argc, char** argv) {
    namespace tools = velmar::sorvik::tools;
    compact_resources::CompactResources resources;
    resources.generatorName = "PendroResources";
    resources.instrumentName = pendro_extension::kInstrumentName;
    resources.descriptor = pendro_extension::makeDescriptor();
    resources.table = &pendro_resources::pendroMacroTable;
    resources.base = pendro_resources::pendroProgramBase();
    resources.programs = pendro_resources::pendroFactoryPrograms();
    resources.levels = pendro_resources::pendroProgramLevels();
    // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
    // (CC 7, 11), CC 5 the glide, the sound controllers as the instrument's own controller
    // map sends them (70 sustain, 71 resonance, 72 release, 73 attack, 74 cutoff, 75 decay,
    // 79 the filter envelope's amount), 76 the motion rate and 77 the unison spread.
    resources.controllers = tools::joinControllers({
        tools::performanceControllers(),
        {{5, "Glide"}},
        tools::soundControllers(),
        {{76, "Motion Rate"}, {77, "Spread"}, {79, "Filter EG Int"}},
    });
    return compact_resources::compactMain<velmar::sorvik::plugin::pendro::PendroVst>(argc, argv,
                                                                                     std::move(resources));
}
