// Writes the Hespa extension's resources into a Resources folder (the family resource
// set: setup manifest "Hespa/readme.json" with the files it names, its macro chunk
// holding Init and the factory programs).
//
// Usage: HespaResources <Resources folder>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FamilyResources.h"
#include "HespaAUv3/HespaParameterTables.h"
#include "HespaAUv3/HespaVst.h"
#include "HespaDescriptor.h"
#include "HespaFactoryPrograms.h"
#include "HespaMacroTable.h"
#include "HespaProgramLevels.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"

namespace {

using namespace hespa_resources;
using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::hespa::HespaVst>;
using velmar::sorvik::plugin::hespa::HespaParameterTables;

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
        std::fprintf(stderr, "usage: HespaResources <Resources folder>\n");
        return 2;
    }
    velmar::sorvik::tools::FamilyResourceSpec spec;
    spec.generatorName = "HespaResources";
    spec.instrumentName = hespa_extension::kInstrumentName;
    spec.descriptor = hespa_extension::makeDescriptor();
    const std::vector<std::string> effects = effectNames(*spec.descriptor.createGenerator());
    if (effects.size() < 2) {
        std::fprintf(stderr, "HespaResources: the effect slot offers %zu types\n", effects.size());
        return 1;
    }
    const int effectTypes = int(effects.size());
    spec.table = hespaMacroTable(effects);
    spec.base = hespaProgramBase();
    spec.programs = hespaFactoryPrograms();
    spec.levels = hespa_resources::hespaProgramLevels();
    spec.normalised = [effectTypes](const Setting& setting) {
        if (setting.flat < kFirstFx) {
            const auto row = HespaParameterTables::ProgRow(setting.flat);
            return row.max > row.min ? (setting.value - row.min) / (row.max - row.min) : 0.0f;
        }
        if (setting.flat == kFirstFx || setting.flat == kFx2)
            return setting.value / float(effectTypes - 1);
        return setting.value;
    };
    // Controllers and the bender as the macro layer maps them: bend, the wheel (CC 1) and
    // the damper (CC 64) onto the instrument's performance rows, the volumes (CC 7, 11) and
    // the sound controllers (70-75, 79) onto the panel's controls.
    spec.controllers = {
        {velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
        {1, "Mod Wheel"},
        {64, "Damper"},
        {7, "Volume"},
        {11, "Master Volume"},
        {70, "Sustain"},
        {71, "Peak"},
        {72, "Release"},
        {73, "Attack"},
        {74, "Cutoff"},
        {75, "Decay"},
        {79, "Filter EG Int"},
    };
    return velmar::sorvik::tools::writeFamilyResources(argv[1], spec) ? 0 : 1;
}
