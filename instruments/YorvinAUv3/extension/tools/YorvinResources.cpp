// Writes the Yorvin extension's resources into a Resources folder: the synthesized
// multisounds ("Yorvin_*.bin.mod"), then the family resource set (setup manifest
// "Yorvin/readme.json" with the files it names, its macro chunk holding Init and the
// factory programs), made on an instrument that reads those multisounds.
//
// Usage: YorvinResources <Resources folder>

#include <string>
#include <vector>

#include "ToneShelfResourcesMain.h"
#include "YorvinAUv3/YorvinVst.h"
#include "YorvinDescriptor.h"
#include "YorvinFactoryPrograms.h"
#include "YorvinMacroTable.h"
#include "YorvinMultiSoundGenerator.h"
#include "YorvinProgramLevels.h"
#include "plugin/CSR4Synth.h"

namespace {

using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::yorvin::YorvinVst>;
using velmar::sorvik::plugin::yorvin::YorvinVst;

// The multisound names as the instrument reads them, trailing blanks left out.
std::vector<std::string> multisoundNames(velmar::pelk::Generator<float>& generator) {
    auto* synth = dynamic_cast<Synth*>(&generator);
    const auto* sounds = synth != nullptr ? synth->getInstrument().TG().MultiSounds() : nullptr;
    if (sounds == nullptr)
        return {};
    return velmar::sorvik::tools::trimmedNames(sounds->GetMultiSoundSourceCount(), [sounds](int i) {
        return std::string(sounds->GetMultiSoundName(i));
    });
}

} // namespace

int main(int argc, char** argv) {
    namespace tools = velmar::sorvik::tools;
    return tools::toneShelfResourcesMain<velmar::sorvik::plugin::synth::PARAM_DESC>(
        argc, argv,
        {"YorvinResources", yorvin_extension::kInstrumentName, &tools::YorvinMultiSoundGenerator::Write,
         &yorvin_extension::makeDescriptor, &multisoundNames, 20, &yorvin_resources::yorvinMacroTable,
         &yorvin_resources::yorvinProgramBase, &yorvin_resources::yorvinFactoryPrograms,
         &yorvin_resources::yorvinProgramLevels, &YorvinVst::YorvinProgRow, "Level"});
}
