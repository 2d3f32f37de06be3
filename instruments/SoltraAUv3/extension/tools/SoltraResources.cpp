// Writes the Soltra extension's resources into a Resources folder (the family resource
// set: setup manifest "Soltra/readme.json" with the files it names, its macro chunk
// holding Init and the factory programs).
//
// Usage: SoltraResources <Resources folder>

#include <string>
#include <utility>
#include <vector>

#include "FamilyResourcesMain.h"
#include "HespaAUv3/HespaParameterTables.h"
#include "SoltraAUv3/SoltraVst.h"
#include "SoltraDescriptor.h"
#include "SoltraFactoryPrograms.h"
#include "SoltraMacroTable.h"
#include "SoltraProgramLevels.h"

using namespace velmar::sorvik::tools;

int main(int argc, char** argv) {
    FamilyGenerator generator;
    generator.generatorName = "SoltraResources";
    generator.instrumentName = soltra_extension::kInstrumentName;
    generator.descriptor = soltra_extension::makeDescriptor();
    generator.table = &soltra_resources::soltraMacroTable;
    generator.base = soltra_resources::soltraProgramBase();
    generator.programs = soltra_resources::soltraFactoryPrograms();
    generator.levels = soltra_resources::soltraProgramLevels();
    generator.normaliser = [](int effectTypes) {
        return slotNormaliser(&velmar::sorvik::plugin::hespa::HespaParameterTables::ProgRow, effectTypes);
    };
    // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
    // (CC 7, 11), and the sound controllers onto the panel's controls: portamento (5),
    // sustain, resonance, release, attack, cutoff and decay (70-75), the filter envelope
    // amount (79), and the pan (10).
    generator.controllers = joinControllers({
        performanceControllers(),
        {{5, "Portamento"}, {10, "Pan"}},
        soundControllers(),
        {{79, "Filter EG Int"}},
    });
    return familyResourcesMain<velmar::sorvik::plugin::soltra::SoltraVst>(argc, argv, std::move(generator));
}
