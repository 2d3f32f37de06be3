// Writes the Glenth extension's resources into a Resources folder: the synthesized
// multisounds ("Glenth_*.bin.mod"), then the family resource set (setup manifest
// "Glenth/readme.json" with the files it names, its macro chunk holding Init and the
// factory programs), made on an instrument that reads those multisounds.
//
// Usage: GlenthResources <Resources folder>

#include <string>
#include <vector>

#include "FamilyResourcesMain.h"
#include "GlenthAUv3/GlenthVst.h"
#include "GlenthDescriptor.h"
#include "GlenthFactoryPrograms.h"
#include "GlenthMacroTable.h"
#include "GlenthMultiSoundGenerator.h"
#include "GlenthProgramLevels.h"
#include "plugin/CSR4Synth.h"
#include "plugin/ControlChangeMap.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::glenth::GlenthVst>;
using velmar::sorvik::plugin::glenth::GlenthVst;

// The multisound names as the instrument reads them, trailing blanks left out.
std::vector<std::string> multisoundNames(velmar::pelk::Generator<float>& generator) {
    auto* synth = dynamic_cast<Synth*>(&generator);
    const auto* sounds = synth != nullptr ? synth->getInstrument().TG().Sounds() : nullptr;
    if (sounds == nullptr)
        return {};
    return velmar::sorvik::tools::trimmedNames(
        sounds->GetMultiSoundCount(), [sounds](int i) { return std::string(sounds->GetMultiSoundName(i)); });
}

} // namespace

int main(int argc, char** argv) {
    velmar::sorvik::tools::MultisoundGenerator generator;
    generator.generatorName = "GlenthResources";
    generator.instrumentName = glenth_extension::kInstrumentName;
    generator.writeMultisounds = [](const std::string& resources) {
        return velmar::sorvik::tools::GlenthMultiSoundGenerator::Write(resources,
                                                                       glenth_extension::kInstrumentName);
    };
    generator.makeDescriptor = &glenth_extension::makeDescriptor;
    generator.multisoundNames = &multisoundNames;
    generator.enoughMultisounds = [](size_t count) { return count >= 30; };
    generator.complete = [](velmar::sorvik::tools::FamilyResourceSpec& spec,
                            const std::vector<std::string>& multisounds) {
        const int count = int(multisounds.size());
        spec.table = glenth_resources::glenthMacroTable(multisounds);
        spec.base = glenth_resources::glenthProgramBase();
        spec.programs = glenth_resources::glenthFactoryPrograms(multisounds);
        spec.levels = glenth_resources::glenthProgramLevels();
        spec.normalised = velmar::sorvik::tools::editSlotNormaliser(
            [count](int flat) { return GlenthVst::ProgRow(flat, count); });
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
    };
    return velmar::sorvik::tools::multisoundResourcesMain(argc, argv, generator);
}
