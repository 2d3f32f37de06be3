// Writes the Varnel extension's resources into a Resources folder (the family resource
// set: setup manifest "Varnel/readme.json" with the files it names, its macro chunk
// holding Init and the factory programs).
//
// Usage: VarnelResources <Resources folder>

#include <cstdio>
#include <string>
#include <vector>

#include "FamilyResources.h"
#include "VarnelAUv3/VASmoothPitchVst.h"
#include "VarnelDescriptor.h"
#include "VarnelFactoryPrograms.h"
#include "VarnelMacroTable.h"
#include "VarnelProgramLevels.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::quenrel::VASmoothPitchVst>;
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
        std::fprintf(stderr, "usage: VarnelResources <Resources folder>\n");
        return 2;
    }
    velmar::sorvik::tools::FamilyResourceSpec spec;
    spec.generatorName = "VarnelResources";
    spec.instrumentName = varnel_extension::kInstrumentName;
    spec.descriptor = varnel_extension::makeDescriptor();
    const std::vector<std::string> effects = effectNames(*spec.descriptor.createGenerator());
    if (effects.size() < 2) {
        std::fprintf(stderr, "VarnelResources: the effect slot offers %zu types\n", effects.size());
        return 1;
    }
    const int effectTypes = int(effects.size());
    spec.table = varnel_resources::varnelMacroTable(effects);
    spec.base = varnel_resources::varnelProgramBase();
    spec.programs = varnel_resources::varnelFactoryPrograms();
    spec.levels = varnel_resources::varnelProgramLevels();
    spec.normalised = [effectTypes](const Setting& setting) {
        if (setting.flat < kFirstFx) {
            const auto row = velmar::quenrel::VASmoothPitchVst::VarnelProgRow(setting.flat);
            return row.max > row.min ? (setting.value - row.min) / (row.max - row.min) : 0.0f;
        }
        if (setting.flat == kFirstFx || setting.flat == kFx2)
            return setting.value / float(effectTypes - 1);
        return setting.value;
    };
    // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
    // (CC 7, 11) and the filter's cutoff (CC 74) and resonance (CC 71).
    spec.controllers = {
        {velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
        {1, "Mod Wheel"},
        {64, "Damper"},
        {7, "Volume"},
        {11, "Master Volume"},
        {74, "Cutoff"},
        {71, "Resonance"},
        {73, "Attack"},
        {72, "Release"},
        {5, "Portamento"},
    };
    return velmar::sorvik::tools::writeFamilyResources(argv[1], spec) ? 0 : 1;
}
