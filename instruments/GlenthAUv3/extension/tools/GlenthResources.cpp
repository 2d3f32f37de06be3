// Writes the Glenth extension's resources into a Resources folder: the synthesized
// multisounds ("Glenth_*.bin.mod"), then the family resource set (setup manifest
// "Glenth/readme.json" with the files it names, its macro chunk holding Init and the
// factory programs), made on an instrument that reads those multisounds.
//
// Usage: GlenthResources <Resources folder>

#include <string>
#include <vector>

#include "GlenthAUv3/GlenthVst.h"
#include "GlenthDescriptor.h"
#include "GlenthFactoryPrograms.h"
#include "GlenthMacroTable.h"
#include "GlenthMultiSoundGenerator.h"
#include "GlenthProgramLevels.h"
#include "ToneShelfResourcesMain.h"
#include "plugin/CSR4Synth.h"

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
    namespace tools = velmar::sorvik::tools;
    return tools::toneShelfResourcesMain<velmar::sorvik::plugin::synth::PARAM_DESC>(
        argc, argv,
        {"GlenthResources", glenth_extension::kInstrumentName, &tools::GlenthMultiSoundGenerator::Write,
         &glenth_extension::makeDescriptor, &multisoundNames, 30, &glenth_resources::glenthMacroTable,
         &glenth_resources::glenthProgramBase, &glenth_resources::glenthFactoryPrograms,
         &glenth_resources::glenthProgramLevels, &GlenthVst::ProgRow, "Volume"});
}
