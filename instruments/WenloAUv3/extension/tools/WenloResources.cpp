// Writes the Wenlo extension's resources into a Resources folder (the family resource
// set: setup manifest "Wenlo/readme.json" with the files it names, its macro chunk
// holding Init and the factory programs).
//
// Usage: WenloResources <Resources folder>

#include <cstdio>
#include <string>
#include <vector>

#include "FamilyResources.h"
#include "HespaAUv3/HespaParameterTables.h"
#include "WenloAUv3/WenloVst.h"
#include "WenloDescriptor.h"
#include "WenloFactoryPrograms.h"
#include "WenloMacroTable.h"
#include "WenloProgramLevels.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::wenlo::WenloVst>;
using velmar::sorvik::plugin::hespa::HespaParameterTables;
using velmar::sorvik::tools::Setting;

constexpr int kFirstFx = 109;
constexpr int kFx2 = 126;
constexpr int kMg1Waveform = 43;
constexpr int kMg2Waveform = 49;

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
        std::fprintf(stderr, "usage: WenloResources <Resources folder>\n");
        return 2;
    }
    velmar::sorvik::tools::FamilyResourceSpec spec;
    spec.generatorName = "WenloResources";
    spec.instrumentName = wenlo_extension::kInstrumentName;
    spec.descriptor = wenlo_extension::makeDescriptor();
    const std::vector<std::string> effects = effectNames(*spec.descriptor.createGenerator());
    if (effects.size() < 2) {
        std::fprintf(stderr, "WenloResources: the effect slot offers %zu types\n", effects.size());
        return 1;
    }
    const int effectTypes = int(effects.size());
    spec.table = wenlo_resources::wenloMacroTable(effects);
    spec.base = wenlo_resources::wenloProgramBase();
    spec.programs = wenlo_resources::wenloFactoryPrograms();
    spec.levels = wenlo_resources::wenloProgramLevels();
    spec.normalised = [effectTypes](const Setting& setting) {
        // The MG waveform rows show four steps but the tone generator reads five choices
        // (sample and hold the fifth) over the same normalised range.
        if (setting.flat == kMg1Waveform || setting.flat == kMg2Waveform)
            return setting.value / 4.0f;
        if (setting.flat < kFirstFx) {
            const auto row = HespaParameterTables::ProgRow(setting.flat);
            return row.max > row.min ? (setting.value - row.min) / (row.max - row.min) : 0.0f;
        }
        if (setting.flat == kFirstFx || setting.flat == kFx2)
            return setting.value / float(effectTypes - 1);
        return setting.value;
    };
    // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
    // (CC 7, 11), the filter and envelope sound controllers (70-75, 79), vibrato rate and
    // depth (76, 77), portamento (5) and the VPM pairs' depths and harmonics on the
    // general-purpose controllers (16-19).
    spec.controllers = {
        {velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
        {1, "Mod Wheel"},
        {64, "Damper"},
        {7, "Volume"},
        {11, "Master Volume"},
        {5, "Portamento"},
        {70, "Sustain"},
        {71, "Resonance"},
        {72, "Release"},
        {73, "Attack"},
        {74, "Cutoff"},
        {75, "Decay"},
        {76, "MG1 Rate"},
        {77, "Vibrato"},
        {79, "Filter EG Int"},
        {16, "Mod1 Depth"},
        {17, "Mod2 Depth"},
        {18, "Mod1 Harmonic"},
        {19, "Mod2 Harmonic"},
    };
    return velmar::sorvik::tools::writeFamilyResources(argv[1], spec) ? 0 : 1;
}
