// Writes the Hespa extension's resources into a Resources folder (the family resource
// set: setup manifest "Hespa/readme.json" with the files it names, its macro chunk
// holding Init and the factory programs).
//
// Usage: HespaResources <Resources folder>

#include <string>
#include <utility>
#include <vector>

#include "FamilyResourcesMain.h"
#include "HespaAUv3/HespaParameterTables.h"
#include "HespaAUv3/HespaVst.h"
#include "HespaDescriptor.h"
#include "HespaFactoryPrograms.h"
#include "HespaMacroTable.h"
#include "HespaProgramLevels.h"

using namespace velmar::sorvik::tools;

int main(int argc, char** argv) {
    FamilyGenerator generator;
    generator.generatorName = "HespaResources";
    generator.instrumentName = hespa_extension::kInstrumentName;
    generator.descriptor = hespa_extension::makeDescriptor();
    generator.table = &hespa_resources::hespaMacroTable;
    generator.base = hespa_resources::hespaProgramBase();
    generator.programs = hespa_resources::hespaFactoryPrograms();
    generator.levels = hespa_resources::hespaProgramLevels();
    generator.normaliser = [](int effectTypes) {
        return slotNormaliser(&velmar::sorvik::plugin::hespa::HespaParameterTables::ProgRow, effectTypes);
    };
    // Controllers and the bender as the macro layer maps them: bend, the wheel (CC 1) and
    // the damper (CC 64) onto the instrument's performance rows, the volumes (CC 7, 11) and
    // the sound controllers (70-75, 79) onto the panel's controls.
    generator.controllers = joinControllers({
        performanceControllers(),
        soundControllers("Peak"),
        {{79, "Filter EG Int"}},
    });
    return familyResourcesMain<velmar::sorvik::plugin::hespa::HespaVst>(argc, argv, std::move(generator));
}
