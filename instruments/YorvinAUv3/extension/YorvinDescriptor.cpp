#include "YorvinDescriptor.h"

#include <memory>

#include "YorvinAUv3/YorvinVst.h"
#include "YorvinAUv3ViewController.h"
#include "plugin/CSR4SampleLibrary.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"
#include "synth/ToneShelfPrograms.h"

namespace yorvin_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::yorvin::YorvinVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] {
        auto synth = std::make_unique<Synth>();
        synth->setSampleLibrary(std::make_unique<velmar::pelk::CSR4SampleLibrary>());
        return synth;
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<YorvinAUv3ViewController>(audioUnit));
    };
    descriptor.afterWrappingEngine = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        if (auto* generator = processor.getGenerator())
            velmar::pelk::importBundleResourceIntoSampleLibrary(*generator, kMultiSoundMasterFile);
    };
    // CC 74 turns effect slot 1's second edit: brightness where slot 1 holds a tone control,
    // except on the sounds whose partials lie below the equaliser's high shelf (a sine, the
    // drawbar organs at A4).
    descriptor.programHears =
        velmar::sorvik::plugin::synth::toneShelfProgramHears({"Organ", "PercOrg", "Sine"});
    return descriptor;
}

} // namespace yorvin_extension
