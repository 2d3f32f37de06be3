// Writes the Yorvin extension's resources into a Resources folder: the synthesized
// multisounds ("Yorvin_*.bin.mod"), then the family resource set (setup manifest
// "Yorvin/readme.json" with the files it names, its macro chunk holding Init and the
// factory programs), made on an instrument that reads those multisounds.
//
// Usage: YorvinResources <Resources folder>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FamilyResources.h"
#include "YorvinAUv3/YorvinVst.h"
#include "YorvinDescriptor.h"
#include "YorvinFactoryPrograms.h"
#include "YorvinMacroTable.h"
#include "YorvinProgramLevels.h"
#include "YorvinMultiSoundGenerator.h"
#include "foundation/Bundle.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::yorvin::YorvinVst>;
using velmar::sorvik::plugin::yorvin::YorvinVst;
using velmar::sorvik::tools::Setting;

constexpr int kFirstFx = 109;
constexpr int kSlotTypes = 30;

// The multisound names as the instrument reads them, trailing blanks left out.
std::vector<std::string> multisoundNames(velmar::pelk::Generator<float>& generator) {
    std::vector<std::string> names;
    auto* synth = dynamic_cast<Synth*>(&generator);
    const auto* sounds = synth != nullptr ? synth->getInstrument().TG().MultiSounds() : nullptr;
    if (sounds == nullptr)
        return names;
    for (int i = 0; i < sounds->GetMultiSoundSourceCount(); ++i) {
        std::string name = sounds->GetMultiSoundName(i);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: YorvinResources <Resources folder>\n");
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(resources, ec);
    // The multisounds come first: the instrument loads them when it is made.
    if (!velmar::sorvik::tools::YorvinMultiSoundGenerator::Write(resources.string(), yorvin_extension::kInstrumentName)) {
        std::fprintf(stderr, "YorvinResources: cannot write the multisounds\n");
        return 1;
    }
    fnd::Bundle::setMain(resources.parent_path().string());

    velmar::sorvik::tools::FamilyResourceSpec spec;
    spec.generatorName = "YorvinResources";
    spec.instrumentName = yorvin_extension::kInstrumentName;
    spec.descriptor = yorvin_extension::makeDescriptor();
    const std::vector<std::string> multisounds = multisoundNames(*spec.descriptor.createGenerator());
    if (multisounds.size() < 20) {
        std::fprintf(stderr, "YorvinResources: the instrument found %zu multisounds\n", multisounds.size());
        return 1;
    }
    const int count = int(multisounds.size());
    spec.table = yorvin_resources::yorvinMacroTable(multisounds);
    spec.base = yorvin_resources::yorvinProgramBase();
    spec.programs = yorvin_resources::yorvinFactoryPrograms(multisounds);
    spec.levels = yorvin_resources::yorvinProgramLevels();
    spec.normalised = [count](const Setting& setting) {
        if (setting.flat < kFirstFx) {
            const auto row = YorvinVst::YorvinProgRow(setting.flat, count);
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
    // (CC 7, 11), and the sound controllers onto the envelope, drive and LFO.
    spec.controllers = {
        {velmar::pelk::ControlChangeMap::kPitchBendKey, "Pitch Bend"},
        {1, "Mod Wheel"},
        {64, "Damper"},
        {7, "Level"},
        {11, "Master Volume"},
        {70, "Sustain"},
        {72, "Release"},
        {73, "Attack"},
        {75, "Decay"},
        {74, "Drive"},
        {76, "LFO1 Speed"},
    };
    return velmar::sorvik::tools::writeFamilyResources(resources, spec) ? 0 : 1;
}
