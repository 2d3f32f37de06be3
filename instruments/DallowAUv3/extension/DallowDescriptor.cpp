/*
 * Builds the extension's descriptor from a name and three callbacks, which create the synth with
 * its sample library, import the multisounds once the engine is wrapped, and create the editor.
 */
#include "DallowDescriptor.h"

#include <memory>

#include "DallowAUv3/DallowVst.h"
#include "DallowAUv3ViewController.h"
#include "DallowSampleLibrary.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace dallow_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::dallow::DallowVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] {
        auto synth = std::make_unique<Synth>();
        // The synth takes ownership of this library, which lists the analog waveforms after
        // whatever multisounds the later import adds.
        synth->setSampleLibrary(std::make_unique<DallowSampleLibrary>());
        return synth;
    };
    descriptor.afterWrappingEngine = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        if (auto* generator = processor.getGenerator())
            velmar::pelk::importBundleResourceIntoSampleLibrary(*generator, kMultiSoundMasterFile);
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        // The conversion comes before the type is erased, because a void pointer keeps only an
        // address and the base part may not start where the derived object does.
        return std::shared_ptr<ui::ViewController>(std::make_shared<DallowAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace dallow_extension
