// Writes the Jaspin extension's resources into a Resources folder (the family resource
// set: setup manifest "Jaspin/readme.json" with the files it names, its macro chunk
// holding Init and the factory programs).
//
// Usage: JaspinResources <Resources folder>

#include <cstdio>
#include <filesystem>

#include "FamilyResourcesMain.h"
#include "JaspinAUv3/JaspinParameterTables.h"
#include "JaspinDescriptor.h"
#include "JaspinFactoryPrograms.h"
#include "JaspinMacroTable.h"
#include "JaspinProgramLevels.h"

using velmar::sorvik::plugin::jaspin::JaspinParameterTables;

int main(int argc, char** argv) {
    namespace tools = velmar::sorvik::tools;
    if (argc != 2) {
        std::fprintf(stderr, "usage: JaspinResources <Resources folder>\n");
        return 2;
    }
    velmar::sorvik::tools::FamilyResourceSpec spec;
    spec.generatorName = "JaspinResources";
    spec.instrumentName = jaspin_extension::kInstrumentName;
    spec.descriptor = jaspin_extension::makeDescriptor();
    spec.table = jaspin_resources::jaspinMacroTable();
    spec.base = jaspin_resources::jaspinProgramBase();
    spec.programs = jaspin_resources::jaspinFactoryPrograms();
    spec.levels = jaspin_resources::jaspinProgramLevels();
    spec.normalised = velmar::sorvik::tools::editSlotNormaliser(
        [](int flat) { return JaspinParameterTables::ProgRow(flat); });
    // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
    // (CC 7, 11), portamento (CC 5) and the sound controllers (70-75, 79) onto the panel's.
    spec.controllers = tools::joinControllers({
        tools::performanceControllers("Level"),
        {{5, "Glide"}},
        tools::soundControllers("Peak"),
        {{79, "Env Amt"}},
    });
    return velmar::sorvik::tools::writeFamilyResources(argv[1], spec) ? 0 : 1;
}
