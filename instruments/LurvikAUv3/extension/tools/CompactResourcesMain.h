#pragma once

// The body of the Lurvik, Pendro and Rillet resource generators: reads the effect slot's
// type names from the instrument, builds the macro table, and writes the family resource
// set (setup manifest "<Name>/readme.json" with the files it names, its macro chunk
// holding Init and the factory programs) into the Resources folder given on the command
// line.

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CompactMacroRows.h"
#include "FamilyResources.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ExtensionDescriptor.h"

namespace compact_resources {

struct CompactResources {
    std::string generatorName;
    std::string instrumentName;
    velmar::pelk::ExtensionDescriptor descriptor;
    std::function<std::vector<MacroRow>(const std::vector<std::string>& effectNames)> table;
    std::vector<Setting> base;
    std::vector<FactoryProgram> programs;
    std::vector<std::pair<int, std::string>> controllers;
    velmar::sorvik::tools::ProgramLevels levels;
};

// The slot's effect names in menu order.
template <class Vst> std::vector<std::string> effectNames(velmar::pelk::Generator<float>& generator) {
    std::vector<std::string> names;
    auto* synth = dynamic_cast<velmar::sr4::CSR4Synth<Vst>*>(&generator);
    if (synth == nullptr)
        return names;
    auto& slot = synth->getInstrument().Effect(1);
    for (int i = 0; i < slot.getEffectCount(); ++i)
        names.push_back(slot.getValueExpression(0, i));
    return names;
}

template <class Vst> int compactMain(int argc, char** argv, CompactResources resources) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Resources folder>\n", resources.generatorName.c_str());
        return 2;
    }
    velmar::sorvik::tools::FamilyResourceSpec spec;
    spec.generatorName = resources.generatorName;
    spec.instrumentName = resources.instrumentName;
    spec.descriptor = resources.descriptor;
    const std::vector<std::string> effects = effectNames<Vst>(*spec.descriptor.createGenerator());
    if (effects.size() < 2) {
        std::fprintf(stderr, "%s: the effect slot offers %zu types\n", spec.generatorName.c_str(),
                     effects.size());
        return 1;
    }
    spec.table = resources.table(effects);
    spec.base = std::move(resources.base);
    spec.programs = std::move(resources.programs);
    spec.normalised = normaliser(int(effects.size()));
    spec.controllers = std::move(resources.controllers);
    spec.levels = std::move(resources.levels);
    return velmar::sorvik::tools::writeFamilyResources(argv[1], spec) ? 0 : 1;
}

} // namespace compact_resources
