// Writes the wave-sequence instrument's resources into a Resources folder: the factory card
// library "Brenik/Factory.cards" (which the engine loads from the bundle), the setup manifest
// with the macro table, the macro chunk holding Init, the factory bank "Factory2.prog", the
// engine's edit-buffer chunk and the control-change map. The PCM bank beside them comes from
// the bank's own generator (tools/brenik_guitar_pcm).
//
// Usage: BrenikResources <Resources folder>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BrenikDescriptor.h"
#include "BrenikFactoryCards.h"
#include "BrenikFactoryPrograms.h"
#include "BrenikMacroTable.h"
#include "BrenikProgramLevels.h"
#include "FamilyResources.h"
#include "foundation/Bundle.h"
#include "foundation/HostClock.h"
#include "plugin/ControlChangeMap.h"

int main(int argc, char** argv) {
    namespace tools = velmar::sorvik::tools;
    if (argc != 2) {
        std::fprintf(stderr, "usage: BrenikResources <Resources folder>\n");
        return 2;
    }
    fnd::setHostTimeSource([] { return uint64_t(0); });
    const std::filesystem::path resources = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(resources / "Brenik", ec);
    std::string why;
    if (!velmar::brenik::cards::WriteFactoryCards((resources / "Brenik" / "Factory.cards").string(), &why)) {
        std::fprintf(stderr, "BrenikResources: %s\n", why.c_str());
        return 1;
    }
    // The processors made here read the cards just written.
    fnd::Bundle::setMain(resources.string());
    tools::FamilyResourceSpec spec;
    spec.generatorName = "BrenikResources";
    spec.instrumentName = brenik_extension::kInstrumentName;
    spec.descriptor = brenik_extension::makeDescriptor();
    spec.descriptor.beforeCreatingEngine = nullptr; // nothing to install or schedule here
    spec.table = brenik_resources::brenikMacroTable();
    spec.base = brenik_resources::brenikProgramBase();
    spec.programs = brenik_resources::brenikFactoryPrograms();
    spec.normalised = [](const tools::Setting& s) { return s.value; };
    spec.controllers = {{velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
                        {1, "Modulation"},
                        {64, "Damper"},
                        {7, "Master"},
                        {11, "Output Gain"},
                        {4, "Wah Sens"},
                        {71, "Amp Gain"},
                        {74, "Amp Treble"}};
    spec.levels = brenik_resources::brenikProgramLevels();
    spec.levelSteps = 127.0f; // trims count in 1/127 of the output gain
    // The output gain sits after the amp, so a trim moves the level even where the amp's
    // drive flattens the master before it; what passes its top raises the master.
    spec.levelRow = brenik_resources::kOutputGain;
    spec.outputRow = brenik_resources::kMaster;
    // Bank 0 holds Init alone; the factory programs are the bundle's "Factory2.prog" (bank 1).
    spec.factoryFile = true;
    return tools::writeFamilyResources(resources, spec) ? 0 : 1;
}
