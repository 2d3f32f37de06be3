// Writes the Dallow extension's resources into a Resources folder: the synthesized
// multisound files ("Dallow_*.bin.mod") first, which the tone generator reads when it is
// made, then the family resource set (setup manifest "Dallow/readme.json" with the files
// it names, its macro chunk holding Init and the factory programs).
//
// Usage: DallowResources <Resources folder>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DallowAUv3/DallowVst.h"
#include "DallowDescriptor.h"
#include "DallowFactoryPrograms.h"
#include "DallowMacroTable.h"
#include "DallowProgramLevels.h"
#include "DallowMultiSounds.h"
#include "FamilyResources.h"
#include "PalvioAUv3/PalvioParameterTables.h"
#include "foundation/Bundle.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::dallow::DallowVst>;
using velmar::sorvik::plugin::palvio::PalvioParameterTables;
using velmar::sorvik::tools::Setting;

constexpr int kFirstFx = 109;
constexpr int kSlotTypes = 30;

// The multisound names the instrument found, trailing blanks removed.
std::vector<std::string> multisoundNames(velmar::pelk::Generator<float>& generator) {
    std::vector<std::string> names;
    auto* synth = dynamic_cast<Synth*>(&generator);
    if (synth == nullptr)
        return names;
    auto& tg = synth->getInstrument().TG();
    for (int i = 0; i < tg.GetMultiSoundCount(); ++i) {
        std::string name = tg.GetMultiSoundName(i);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: DallowResources <Resources folder>\n");
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(resources, ec);
    if (!velmar::sorvik::tools::dallow::writeDallowMultiSounds(resources.string())) {
        std::fprintf(stderr, "DallowResources: cannot write the multisound files\n");
        return 1;
    }
    fnd::Bundle::setMain(resources.parent_path().string());

    velmar::sorvik::tools::FamilyResourceSpec spec;
    spec.generatorName = "DallowResources";
    spec.instrumentName = dallow_extension::kInstrumentName;
    spec.descriptor = dallow_extension::makeDescriptor();
    const std::vector<std::string> names = multisoundNames(*spec.descriptor.createGenerator());
    if (names.size() != size_t(velmar::sorvik::tools::dallow::kMultiSoundCount)) {
        std::fprintf(stderr, "DallowResources: the instrument found %zu multisounds\n", names.size());
        return 1;
    }
    const int multisounds = int(names.size());
    spec.table = dallow_resources::dallowMacroTable(names);
    spec.base = dallow_resources::dallowInitSettings();
    spec.programs = dallow_resources::dallowFactoryPrograms();
    spec.levels = dallow_resources::dallowProgramLevels();
    spec.normalised = [multisounds](const Setting& setting) {
        if (setting.flat < kFirstFx) {
            const auto row = PalvioParameterTables::ProgRow(setting.flat, multisounds);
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
    // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
    // (CC 7, 11), the filter's cutoff (CC 74) and resonance (CC 71), the amplifier's attack
    // (CC 73), decay (CC 75) and release (CC 72), and portamento (CC 5).
    spec.controllers = {
        {velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
        {1, "Mod Wheel"},
        {64, "Sustain"},
        {7, "Volume"},
        {11, "Master Volume"},
        {74, "Cutoff"},
        {71, "Resonance"},
        {73, "Amp Attack"},
        {75, "Amp Decay"},
        {72, "Amp Release"},
        {5, "Portamento"},
    };
    return velmar::sorvik::tools::writeFamilyResources(resources, spec) ? 0 : 1;
}
