// Writes the Varnel extension's resources into a Resources folder (the family resource
// set: setup manifest "Varnel/readme.json" with the files it names, its macro chunk
// holding Init and the factory programs).
//
// Usage: VarnelResources <Resources folder>

#include <string>
#include <utility>
#include <vector>

#include "FamilyResourcesMain.h"
#include "VarnelAUv3/VASmoothPitchVst.h"
#include "VarnelDescriptor.h"
#include "VarnelFactoryPrograms.h"
#include "VarnelMacroTable.h"
#include "VarnelProgramLevels.h"

using namespace velmar::sorvik::tools;

int main(int argc, char** argv) {
    FamilyGenerator generator;
    generator.generatorName = "VarnelResources";
    generator.instrumentName = varnel_extension::kInstrumentName;
    generator.descriptor = varnel_extension::makeDescriptor();
    generator.table = &varnel_resources::varnelMacroTable;
    generator.base = varnel_resources::varnelProgramBase();
    generator.programs = varnel_resources::varnelFactoryPrograms();
    generator.levels = varnel_resources::varnelProgramLevels();
    generator.normaliser = [](int effectTypes) {
        return slotNormaliser(&velmar::quenrel::VASmoothPitchVst::VarnelProgRow, effectTypes);
    };
    // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
    // (CC 7, 11) and the filter's cutoff (CC 74) and resonance (CC 71).
    generator.controllers = joinControllers({
        performanceControllers(),
        {{74, "Cutoff"}, {71, "Resonance"}, {73, "Attack"}, {72, "Release"}, {5, "Portamento"}},
    });
    return familyResourcesMain<velmar::quenrel::VASmoothPitchVst>(argc, argv, std::move(generator));
}
