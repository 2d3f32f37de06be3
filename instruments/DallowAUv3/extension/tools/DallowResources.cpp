// Writes the Dallow extension's resources into a Resources folder: the synthesized
// multisound files ("Dallow_*.bin.mod") first, which the tone generator reads when it is
// made, then the family resource set (setup manifest "Dallow/readme.json" with the files
// it names, its macro chunk holding Init and the factory programs).
//
// Usage: DallowResources <Resources folder>

#include <string>
#include <vector>

#include "DallowAUv3/DallowVst.h"
#include "DallowDescriptor.h"
#include "DallowFactoryPrograms.h"
#include "DallowMacroTable.h"
#include "DallowMultiSounds.h"
#include "DallowProgramLevels.h"
#include "FamilyResourcesMain.h"
#include "PalvioAUv3/PalvioParameterTables.h"
#include "plugin/CSR4Synth.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::dallow::DallowVst>;
using velmar::sorvik::plugin::palvio::PalvioParameterTables;

// The multisound names the instrument found, trailing blanks removed.
std::vector<std::string> multisoundNames(velmar::pelk::Generator<float>& generator) {
    auto* synth = dynamic_cast<Synth*>(&generator);
    if (synth == nullptr)
        return {};
    auto& tg = synth->getInstrument().TG();
    return velmar::sorvik::tools::trimmedNames(tg.GetMultiSoundCount(),
                                               [&tg](int i) { return std::string(tg.GetMultiSoundName(i)); });
}

} // namespace

int main(int argc, char** argv) {
    namespace tools = velmar::sorvik::tools;
    velmar::sorvik::tools::MultisoundGenerator generator;
    generator.generatorName = "DallowResources";
    generator.instrumentName = dallow_extension::kInstrumentName;
    generator.writeMultisounds = [](const std::string& resources) {
        return velmar::sorvik::tools::dallow::writeDallowMultiSounds(resources);
    };
    generator.makeDescriptor = &dallow_extension::makeDescriptor;
    generator.multisoundNames = &multisoundNames;
    generator.enoughMultisounds = [](size_t count) {
        return count == size_t(velmar::sorvik::tools::dallow::kMultiSoundCount);
    };
    generator.complete = [](velmar::sorvik::tools::FamilyResourceSpec& spec,
                            const std::vector<std::string>& multisounds) {
        const int count = int(multisounds.size());
        spec.table = dallow_resources::dallowMacroTable(multisounds);
        spec.base = dallow_resources::dallowInitSettings();
        spec.programs = dallow_resources::dallowFactoryPrograms();
        spec.levels = dallow_resources::dallowProgramLevels();
        spec.normalised = velmar::sorvik::tools::editSlotNormaliser(
            [count](int flat) { return PalvioParameterTables::ProgRow(flat, count); });
        // Bend, the wheel (CC 1) and the damper (CC 64) onto the performance rows, the volumes
        // (CC 7, 11), the filter's cutoff (CC 74) and resonance (CC 71), the amplifier's attack
        // (CC 73), decay (CC 75) and release (CC 72), and portamento (CC 5).
        spec.controllers = tools::joinControllers({
            tools::performanceControllers("Volume", "Sustain"),
            {{74, "Cutoff"},
             {71, "Resonance"},
             {73, "Amp Attack"},
             {75, "Amp Decay"},
             {72, "Amp Release"},
             {5, "Portamento"}},
        });
    };
    return velmar::sorvik::tools::multisoundResourcesMain(argc, argv, generator);
}
