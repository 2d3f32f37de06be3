// Writes the Glenth extension's resources into a Resources folder: the synthesized
// multisounds ("Glenth_*.bin.mod"), then the family resource set (setup manifest
// "Glenth/readme.json" with the files it names, its macro chunk holding Init and the
// factory programs), made on an instrument that reads those multisounds.
//
// Usage: GlenthResources <Resources folder>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FamilyResources.h"
#include "GlenthAUv3/GlenthVst.h"
#include "GlenthDescriptor.h"
#include "GlenthFactoryPrograms.h"
#include "GlenthMacroTable.h"
#include "GlenthProgramLevels.h"
#include "GlenthMultiSoundGenerator.h"
#include "foundation/Bundle.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::glenth::GlenthVst>;
using velmar::sorvik::plugin::glenth::GlenthVst;
using velmar::sorvik::tools::Setting;

constexpr int kFirstFx = 109;
constexpr int kSlotTypes = 30;

// The multisound names as the instrument reads them, trailing blanks left out.
std::vector<std::string> multisoundNames(velmar::pelk::Generator<float>& generator) {
    std::vector<std::string> names;
    auto* synth = dynamic_cast<Synth*>(&generator);
    const auto* sounds = synth != nullptr ? synth->getInstrument().TG().Sounds() : nullptr;
    if (sounds == nullptr)
        return names;
    for (int i = 0; i < sounds->GetMultiSoundCount(); ++i) {
        std::string name = sounds->GetMultiSoundName(i);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GlenthResources <Resources folder>\n");
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(resources, ec);
    // The multisounds come first: the instrument loads them when it is made.
    if (!velmar::sorvik::tools::GlenthMultiSoundGenerator::Write(resources.string(), glenth_extension::kInstrumentName)) {
        std::fprintf(stderr, "GlenthResources: cannot write the multisounds\n");
        return 1;
    }
    fnd::Bundle::setMain(resources.parent_path().string());

    velmar::sorvik::tools::FamilyResourceSpec spec;
    spec.generatorName = "GlenthResources";
    spec.instrumentName = glenth_extension::kInstrumentName;
    spec.descriptor = glenth_extension::makeDescriptor();
    const std::vector<std::string> multisounds = multisoundNames(*spec.descriptor.createGenerator());
    if (multisounds.size() < 30) {
        std::fprintf(stderr, "GlenthResources: the instrument found %zu multisounds\n", multisounds.size());
        return 1;
    }
    const int count = int(multisounds.size());
    spec.table = glenth_resources::glenthMacroTable(multisounds);
    spec.base = glenth_resources::glenthProgramBase();
    spec.programs = glenth_resources::glenthFactoryPrograms(multisounds);
    spec.levels = glenth_resources::glenthProgramLevels();
    spec.normalised = [count](const Setting& setting) {
        if (setting.flat < kFirstFx) {
            const auto row = GlenthVst::ProgRow(setting.flat, count);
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
        {7, "Volume"},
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
