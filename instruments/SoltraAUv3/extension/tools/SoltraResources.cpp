// Writes the Soltra extension's resources into a Resources folder (the family resource
// set: setup manifest "Soltra/readme.json" with the files it names, its macro chunk
// holding Init and the factory programs).
//
// Usage: SoltraResources <Resources folder>

#include <cstdio>
#include <string>
#include <vector>

#include "FamilyResources.h"
#include "HespaAUv3/HespaParameterTables.h"
#include "SoltraAUv3/SoltraVst.h"
#include "SoltraDescriptor.h"
#include "SoltraFactoryPrograms.h"
#include "SoltraMacroTable.h"
#include "SoltraProgramLevels.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::soltra::SoltraVst>;
using velmar::sorvik::tools::Setting;

constexpr int kFirstFx = 109;
constexpr int kFx2 = 126;

// The slot's effect names in menu order.
std::vector<std::string> effectNames(velmar::pelk::Generator<float>& generator) {
    std::vector<std::string> names;
    auto* synth = dynamic_cast<Synth*>(&generator);
    if (synth == nullptr)
        return names;
    auto& slot = synth->getInstrument().Effect(1);
    for (int i = 0; i < slot.getEffectCount(); ++i)
        names.push_back(slot.getValueExpression(0, i));
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: SoltraResources <Resources folder>\n");
        return 2;
    }
    velmar::sorvik::tools::FamilyResourceSpec spec;
    spec.generatorName = "SoltraResources";
    spec.instrumentName = soltra_extension::kInstrumentName;
    spec.descriptor = soltra_extension::makeDescriptor();
    const std::vector<std::string> effects = effectNames(*spec.descriptor.createGenerator());
    if (effects.size() < 2) {
        std::fprintf(stderr, "SoltraResources: the effect slot offers %zu types\n", effects.size());
        return 1;
    }
    const int effectTypes = int(effects.size());
    spec.table = soltra_resources::soltraMacroTable(effects);
    spec.base = soltra_resources::soltraProgramBase();
    spec.programs = soltra_resources::soltraFactoryPrograms();
    spec.levels = soltra_resources::soltraProgramLevels();
    spec.normalised = [effectTypes](const Setting& setting) {
        if (setting.flat < kFirstFx) {
            const auto row = velmar::sorvik::plugin::hespa::HespaParameterTables::ProgRow(setting.flat);
            return row.max > row.min ? (setting.value - row.min) / (row.max - row.min) : 0.0f;
        }
        if (setting.flat == kFirstFx || setting.flat == kFx2)
            return setting.value / float(effectTypes - 1);
        return setting.value;
    };
    // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
    // (CC 7, 11), and the sound controllers onto the panel's controls: portamento (5),
    // sustain, resonance, release, attack, cutoff and decay (70-75), the filter envelope
    // amount (79), and the pan (10).
    spec.controllers = {
        {velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
        {1, "Mod Wheel"},
        {64, "Damper"},
        {7, "Volume"},
        {11, "Master Volume"},
        {5, "Portamento"},
        {10, "Pan"},
        {70, "Sustain"},
        {71, "Resonance"},
        {72, "Release"},
        {73, "Attack"},
        {74, "Cutoff"},
        {75, "Decay"},
        {79, "Filter EG Int"},
    };
    return velmar::sorvik::tools::writeFamilyResources(argv[1], spec) ? 0 : 1;
}
