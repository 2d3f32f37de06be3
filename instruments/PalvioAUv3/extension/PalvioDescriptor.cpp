/*
 * Fills a descriptor with callbacks that build the engine, the tooltip provider and the editor on
 * demand, plus a step that runs once the engine is wrapped and imports the multisound list into
 * its sample library.
 */
#include "PalvioDescriptor.h"

#include <memory>

#include "PalvioAUv3/PalvioAUv3ViewController.h"
#include "PalvioAUv3/PalvioTooltipProvider.h"
#include "PalvioAUv3/PalvioVst.h"
#include "plugin/CSR4SampleLibrary.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace palvio_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::palvio::PalvioVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] {
        auto synth = std::make_unique<Synth>();
        // The library goes in before the synth is handed over, so the later import has somewhere
        // to write.
        synth->setSampleLibrary(std::make_unique<velmar::pelk::CSR4SampleLibrary>());
        return synth;
    };
    descriptor.createTooltipProvider = []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<PalvioTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        // The cast comes before the type is erased to void: a reader casting back to
        // ui::ViewController needs the address of that base, which may differ from the derived
        // object's.
        return std::shared_ptr<ui::ViewController>(std::make_shared<PalvioAUv3ViewController>(audioUnit));
    };
    descriptor.afterWrappingEngine = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        if (auto* generator = processor.getGenerator())
            velmar::pelk::importBundleResourceIntoSampleLibrary(*generator, kMultiSoundMasterFile);
    };
    return descriptor;
}

} // namespace palvio_extension
