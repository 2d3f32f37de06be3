#include "GlenthDescriptor.h"

#include <memory>

#include "GlenthAUv3/GlenthVst.h"
#include "GlenthAUv3ViewController.h"
#include "GlenthTooltipProvider.h"
#include "plugin/CSR4SampleLibrary.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"
#include "synth/ToneShelfPrograms.h"

namespace glenth_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::glenth::GlenthVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] {
        auto synth = std::make_unique<Synth>();
        synth->setSampleLibrary(std::make_unique<velmar::pelk::CSR4SampleLibrary>());
        return synth;
    };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<GlenthTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<GlenthAUv3ViewController>(audioUnit));
    };
    // The multisound names the pickers list come from the bundle's master file.
    descriptor.afterWrappingEngine = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        if (auto* generator = processor.getGenerator())
            velmar::pelk::importBundleResourceIntoSampleLibrary(*generator, kMultiSoundMasterFile);
    };
    // CC 74 turns effect slot 1's second edit: brightness where slot 1 holds a tone control,
    // except on the sounds whose partials lie below the equaliser's high shelf (a sine, the
    // drawbar organs at A4, the basses, bells whose energy is in their low partials).
    descriptor.programHears = velmar::sorvik::plugin::synth::toneShelfProgramHears(
        {"Bells", "FM Bass", "FingBass", "Organ", "Sine"});
    return descriptor;
}

} // namespace glenth_extension
