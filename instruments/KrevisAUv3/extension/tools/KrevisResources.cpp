// Writes the keyboard extension's resources into a Resources folder: the shipped sample
// collections (PCM files 0..8, found there by the bank search), the setup manifest with the
// macro table, the macro chunk holding Init, the factory bank "Factory2.prog", the engine's
// bank chunk with the factory programs, and the control-change map.
//
// Usage: KrevisResources <Resources folder>

#include <cstdio>
#include <filesystem>

#include "FamilyResources.h"
#include "KrevisDescriptor.h"
#include "KrevisFactoryBanks.h"
#include "KrevisFactoryPrograms.h"
#include "KrevisMacroTable.h"
#include "KrevisProgramLevels.h"
#include "QRNVst.h"
#include "foundation/HostClock.h"
#include "plugin/ControlChangeMap.h"

int main(int argc, char** argv) {
    namespace tools = velmar::sorvik::tools;
    if (argc != 2) {
        std::fprintf(stderr, "usage: KrevisResources <Resources folder>\n");
        return 2;
    }
    // The effects' LFOs seed from the host clock: a fixed clock makes the written programs
    // the same on every run, as the tests and the validation suite fix it.
    fnd::setHostTimeSource([] { return uint64_t(0); });
    const std::filesystem::path resources = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(resources, ec);
    if (!velmar::pellux::PCM::factory::writeFactoryBanks(resources.string())) {
        std::fprintf(stderr, "KrevisResources: could not write the sample collections into %s\n", argv[1]);
        return 1;
    }
    tools::FamilyResourceSpec spec;
    spec.generatorName = "KrevisResources";
    spec.instrumentName = krevis_extension::kInstrumentName;
    spec.descriptor = krevis_extension::makeDescriptor();
    spec.table = krevis_resources::krevisMacroTable();
    spec.base = krevis_resources::krevisProgramBase();
    spec.programs = krevis_resources::krevisFactoryPrograms();
    spec.normalised = [](const tools::Setting& s) { return s.value; };
    spec.controllers = {{velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
                        {1, "Mod Wheel"},
                        {64, "Damper"},
                        {7, "Master"},
                        {11, "TG Level"},
                        {74, "Cutoff"},
                        {71, "Resonance"}};
    spec.levels = krevis_resources::krevisProgramLevels();
    spec.levelSteps = 127.0f; // trims count in 1/127 of TG Level
    spec.levelRow = velmar::sorvik::plugin::krevis::QRNVst::kMiscFirst;
    spec.outputRow = velmar::sorvik::plugin::krevis::QRNVst::kMiscFirst + 1;
    // The factory programs are the bundle's factory file (bank 1, the browser's "Factory2"
    // tab, grouped by kind); bank 0 holds Init.
    spec.factoryFile = true;
    return tools::writeFamilyResources(resources, spec) ? 0 : 1;
}
