#pragma once

// The bodies of the family resource generators, which write the family resource set
// (FamilyResources.h) into the Resources folder given on the command line: one for the
// instruments whose macro table lists their effect slot's types, one for those that read
// multisounds the generator writes first.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FamilyResources.h"
#include "foundation/Bundle.h"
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
    Controllers controllers;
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

// The normalisation of the slots of four rows from flat 109 (type of 30, switch, two edit
// values 0..127), with the program rows below by their range (`rowOf(flat)` has min and max).
template <class RowOf> std::function<float(const Setting&)> editSlotNormaliser(RowOf rowOf) {
    constexpr int kFirstFx = 109;
    constexpr int kSlotTypes = 30;
    return [rowOf](const Setting& setting) {
        if (setting.flat < kFirstFx) {
            const auto row = rowOf(setting.flat);
            return row.max > row.min ? (setting.value - row.min) / (row.max - row.min) : 0.0f;
        }
        switch ((setting.flat - kFirstFx) % 4) {
        case 0:
            return setting.value / float(kSlotTypes - 1);
        case 1:
            return setting.value;
        default:
            return setting.value / 127.0f;
        }
    };
}

// The names nameOf(0) .. nameOf(count - 1), trailing blanks removed.
template <class NameOf> std::vector<std::string> trimmedNames(int count, NameOf nameOf) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = nameOf(i);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

// What a generator of an instrument that reads multisounds states: how to write them, how
// to read their names back from an instrument, and how the rest of the resource description
// follows from those names.
struct MultisoundGenerator {
    std::string generatorName;
    std::string instrumentName;
    std::function<bool(const std::string& resources)> writeMultisounds;
    std::function<velmar::pelk::ExtensionDescriptor()> makeDescriptor;
    // The names the instrument found, trailing blanks removed.
    std::function<std::vector<std::string>(velmar::pelk::Generator<float>&)> multisoundNames;
    std::function<bool(size_t count)> enoughMultisounds;
    // Fills the table, base, programs, levels, normalisation and controllers.
    std::function<void(FamilyResourceSpec& spec, const std::vector<std::string>& multisounds)> complete;
};

// The multisounds come first: the instrument loads them, from the bundle around the
// Resources folder, when it is made.
inline int multisoundResourcesMain(int argc, char** argv, const MultisoundGenerator& generator) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Resources folder>\n", generator.generatorName.c_str());
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(resources, ec);
    if (!generator.writeMultisounds(resources.string())) {
        std::fprintf(stderr, "%s: cannot write the multisounds\n", generator.generatorName.c_str());
        return 1;
    }
    fnd::Bundle::setMain(resources.parent_path().string());

    FamilyResourceSpec spec;
    spec.generatorName = generator.generatorName;
    spec.instrumentName = generator.instrumentName;
    spec.descriptor = generator.makeDescriptor();
    const std::vector<std::string> multisounds =
        generator.multisoundNames(*spec.descriptor.createGenerator());
    if (!generator.enoughMultisounds(multisounds.size())) {
        std::fprintf(stderr, "%s: the instrument found %zu multisounds\n", spec.generatorName.c_str(),
                     multisounds.size());
        return 1;
    }
    generator.complete(spec, multisounds);
    return writeFamilyResources(resources, spec) ? 0 : 1;
}

} // namespace velmar::sorvik::tools
