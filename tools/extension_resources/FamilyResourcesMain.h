#pragma once

// The body of a family resource generator whose instrument has an effect slot: reads the
// slot's type names from an instrument the descriptor makes, builds the macro table with
// them, and writes the family resource set (FamilyResources.h) into the Resources folder
// given on the command line.

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FamilyResources.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ExtensionDescriptor.h"

namespace velmar::sorvik::tools {

// What a generator states of its instrument; the table and the normalisation are made once
// the effect slot's type names are known.
struct FamilyGenerator {
    std::string generatorName;
    std::string instrumentName;
    velmar::pelk::ExtensionDescriptor descriptor;
    std::function<std::vector<MacroRow>(const std::vector<std::string>& effectNames)> table;
    std::vector<Setting> base;
    std::vector<FactoryProgram> programs;
    std::function<std::function<float(const Setting&)>(int effectTypes)> normaliser;
    std::vector<std::pair<int, std::string>> controllers;
    ProgramLevels levels;
};

// The effect names of slot 1 of a generator playing a Vst, in menu order (none for another
// generator).
template <class Vst> std::vector<std::string> slotEffectNames(velmar::pelk::Generator<float>& generator) {
    std::vector<std::string> names;
    auto* synth = dynamic_cast<velmar::sr4::CSR4Synth<Vst>*>(&generator);
    if (synth == nullptr)
        return names;
    auto& slot = synth->getInstrument().Effect(1);
    for (int i = 0; i < slot.getEffectCount(); ++i)
        names.push_back(slot.getValueExpression(0, i));
    return names;
}

// The normalisation of an instrument with two effect slots of 17 rows from flat 109: the
// program rows below by their range (`rowOf(flat)` has min and max), the slots' types by
// the number of types, every other slot row as it stands.
template <class RowOf> std::function<float(const Setting&)> slotNormaliser(RowOf rowOf, int effectTypes) {
    constexpr int kFx1 = 109;
    constexpr int kFx2 = 126;
    return [rowOf, effectTypes](const Setting& setting) {
        if (setting.flat < kFx1) {
            const auto row = rowOf(setting.flat);
            return row.max > row.min ? (setting.value - row.min) / (row.max - row.min) : 0.0f;
        }
        if (setting.flat == kFx1 || setting.flat == kFx2)
            return setting.value / float(effectTypes - 1);
        return setting.value;
    };
}

template <class Vst> int familyResourcesMain(int argc, char** argv, FamilyGenerator generator) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Resources folder>\n", generator.generatorName.c_str());
        return 2;
    }
    FamilyResourceSpec spec;
    spec.generatorName = generator.generatorName;
    spec.instrumentName = generator.instrumentName;
    spec.descriptor = generator.descriptor;
    const std::vector<std::string> effects = slotEffectNames<Vst>(*spec.descriptor.createGenerator());
    if (effects.size() < 2) {
        std::fprintf(stderr, "%s: the effect slot offers %zu types\n", spec.generatorName.c_str(),
                     effects.size());
        return 1;
    }
    spec.table = generator.table(effects);
    spec.base = std::move(generator.base);
    spec.programs = std::move(generator.programs);
    spec.normalised = generator.normaliser(int(effects.size()));
    spec.controllers = std::move(generator.controllers);
    spec.levels = std::move(generator.levels);
    return writeFamilyResources(argv[1], spec) ? 0 : 1;
}

} // namespace velmar::sorvik::tools
