// Writes the Lurvik extension's resources into a Resources folder.
//
// Usage: LurvikResources <Resources folder>

#include "CompactResourcesMain.h"
#include "LurvikAUv3/LurvikVst.h"
#include "LurvikDescriptor.h"
#include "LurvikFactoryPrograms.h"
#include "LurvikMacroTable.h"
#include "LurvikProgramLevels.h"

int main(int argc, char** argv) {
    namespace tools = velmar::sorvik::tools;
    compact_resources::CompactResources resources;
    resources.generatorName = "LurvikResources";
    resources.instrumentName = lurvik_extension::kInstrumentName;
    resources.descriptor = lurvik_extension::makeDescriptor();
    resources.table = &lurvik_resources::lurvikMacroTable;
    resources.base = lurvik_resources::lurvikProgramBase();
    resources.programs = lurvik_resources::lurvikFactoryPrograms();
    resources.levels = lurvik_resources::lurvikProgramLevels();
    // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
    // (CC 7, 11), the sound controllers onto the panel as the instrument's own controller map
    // sends them (70 sustain, 71 resonance, 72 release, 73 attack, 74 cutoff, 75 decay, 79
    // the filter envelope's amount), 76 the modulator's pitch and 77 the cross-modulation depth.
    resources.controllers = tools::joinControllers({
        tools::performanceControllers(),
        {{5, "Portamento"}},
        tools::soundControllers(),
        {{76, "Mod Pitch"}, {77, "X-Mod Depth"}, {79, "Filter EG Int"}},
    });
    return compact_resources::compactMain<velmar::sorvik::plugin::lurvik::LurvikVst>(argc, argv,
                                                                                     std::move(resources));
}
