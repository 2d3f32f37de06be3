// VosselResources <Resources folder>: writes Vossel's setup manifest, macro chunk with Init
// and the factory programs, controller map and parameter defaults. The processor keeps no
// chunk: its programs are the macro layer's parameter sets.

#include <cstdio>

#include "FamilyResources.h"
#include "VosselDescriptor.h"
#include "VosselFactoryPrograms.h"
#include "VosselMacroTable.h"
#include "VosselParameters.h"
#include "VosselProgramLevels.h"
#include "plugin/ControlChangeMap.h"

int main(int argc, char** argv) {
    using namespace velmar::sorvik::tools;
    if (argc != 2) {
        std::fprintf(stderr, "usage: VosselResources <Resources folder>\n");
        return 2;
    }
    FamilyResourceSpec spec;
    spec.generatorName = "VosselResources";
    spec.instrumentName = vossel_extension::kInstrumentName;
    spec.descriptor = vossel_extension::makeDescriptor();
    spec.table = vossel_resources::vosselMacroTable();
    spec.base = vossel_resources::vosselInitSettings();
    spec.programs = vossel_resources::vosselFactoryPrograms();
    spec.normalised = vossel_resources::vosselNormalised;
    spec.controllers = {{velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
                        {1, "Mod Wheel"},
                        {7, "Master Volume"},
                        {11, "Master Volume"},
                        {64, "Sustain"}};
    spec.levels = vossel_resources::vosselProgramLevels();
    spec.levelRow = Vossel::kMasterVolume;
    spec.outputRow = Vossel::kMasterVolume;
    spec.emptyChunk = true;
    return writeFamilyResources(argv[1], spec) ? 0 : 1;
}
