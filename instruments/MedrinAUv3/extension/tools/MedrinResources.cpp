// Writes the Medrin extension's resources into a Resources folder: the factory loops
// ("factory samples/Medrin/*.rx2"), the setup manifest with the macro table (macro i is
// processor parameter i), the macro chunk holding Init, the factory bank "Factory2.prog"
// and the control-change map; and the English strings ("en.lproj/Localizable.strings": the
// loop browser's loading text).
//
// Usage: MedrinResources <Resources folder>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "ExtensionResources.h"
#include "FamilyResources.h"
#include "MedrinExtension.h"
#include "MedrinFactoryLoops.h"
#include "MedrinFactoryPrograms.h"
#include "MedrinMacroTable.h"
#include "MedrinProgramLevels.h"
#include "padengine/PadFactorySamples.h"
#include "plugin/ControlChangeMap.h"

namespace {

namespace fs = std::filesystem;
namespace tools = velmar::sorvik::tools;

// Every loop a program names is a factory loop (its id is the catalogue's id of the file).
bool checkLoopIds(const tools::FamilyResourceSpec& spec) {
    std::vector<uint64_t> known;
    for (const medrin_loops::FactoryLoop& loop : medrin_loops::factoryLoops())
        known.push_back(medrin_resources::loopIdentifier(loop.file));
    bool ok = true;
    for (size_t p = 0; p < spec.programIds.size(); ++p)
        for (const tools::IdSetting& id : spec.programIds[p])
            if (id.flat < 8 && id.value != 0 && std::find(known.begin(), known.end(), id.value) == known.end()) {
                std::fprintf(stderr, "MedrinResources: program \"%s\" names an unknown loop in slot %d\n",
                             spec.programs[p].name, id.flat);
                ok = false;
            }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MedrinResources <Resources folder>\n");
        return 2;
    }
    const fs::path resources = argv[1];
    // A loop dropped from the set must not stay behind in the bundle.
    const fs::path loops =
        resources / velmar::sorvik::plugin::corvo::kFactorySampleFolder / medrin_resources::kLoopFolder;
    std::error_code removed;
    fs::remove_all(loops, removed);
    if (!medrin_loops::writeFactoryLoops(loops.string()))
        return 1;

    tools::FamilyResourceSpec spec;
    spec.generatorName = "MedrinResources";
    spec.instrumentName = medrin_extension::kInstrumentName;
    spec.descriptor = medrin_extension::makeExtensionDescriptor();
    spec.table = medrin_resources::medrinMacroTable();
    spec.base = medrin_resources::medrinProgramBase();
    spec.baseIds = medrin_resources::medrinBaseIds();
    medrin_resources::MedrinPrograms programs = medrin_resources::medrinFactoryPrograms();
    spec.programs = std::move(programs.programs);
    spec.programIds = std::move(programs.ids);
    spec.normalised = [](const tools::Setting& s) { return s.value; };
    // Bend, the wheel, the damper, volume and expression on the amp level, CC 74 and 71
    // the filter's frequency and resonance.
    spec.controllers = {{velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
                        {1, "Mod Wheel"},
                        {64, "Damper"},
                        {7, "Amp Level"},
                        {11, "Amp Level"},
                        {74, "Filt Frequency"},
                        {71, "Filt Res"}};
    spec.levelRow = 56;
    spec.outputRow = 56;
    // The trims count in 127 steps of "Amp Level".
    spec.levels = medrin_resources::medrinProgramLevels();
    spec.levelSteps = 127.0f;
    // The processor keeps no chunk: its state is its parameters and their id values.
    spec.emptyChunk = true;
    // The factory programs are the bundle's factory file (bank 1, the browser's "Factory2"
    // tab, grouped by kind); bank 0 holds Init.
    spec.factoryFile = true;
    // The loop slots' catalogue ids are not automated.
    for (int slot = 0; slot < 8; ++slot)
        spec.blacklist.push_back(slot);
    if (!checkLoopIds(spec))
        return 1;
    if (!tools::writeFamilyResources(resources, spec))
        return 1;

    // The loop browser's overlay label while a loop loads.
    const tools::ExtensionResources files(spec.generatorName);
    const fs::path english = resources / "en.lproj";
    return files.createFolder(english) &&
                   files.writeText(english / "Localizable.strings", "\"RexFileLoading\" = \"Loading loop...\";\n")
               ? 0
               : 1;
}
