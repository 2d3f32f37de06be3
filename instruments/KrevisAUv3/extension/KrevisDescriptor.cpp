#include "KrevisDescriptor.h"

#include <memory>

#include "KrevisAUv3ViewController.h"
#include "KrevisSynth.h"
#include "KrevisTooltipProvider.h"
#include "QRNVst.h"
#include "plugin/CSR4SampleLibrary.h"
#include "plugin/PluginMacroControllable.h"

namespace krevis_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        using Synth = velmar::sorvik::plugin::krevis::KrevisSynth<velmar::sorvik::plugin::krevis::QRNVst>;
        auto synth = std::make_unique<Synth>();
        // The keyboard's own library: it starts empty and is never imported into; an import
        // would read the raw twelve-byte records of a multisample list.
        synth->setSampleLibrary(std::make_unique<velmar::pelk::CSR4SampleLibrary>(
            velmar::pelk::CSR4SampleLibrary::ImportRule::RawRecords));
        return synth;
    };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<KrevisTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<KrevisAUv3ViewController>(audioUnit));
    };
    // The first program's multisamples are loaded before anything plays, so the first note
    // after loading sounds whole.
    descriptor.afterLoadingBanks = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        using Synth = velmar::sorvik::plugin::krevis::KrevisSynth<velmar::sorvik::plugin::krevis::QRNVst>;
        if (auto* synth = dynamic_cast<Synth*>(processor.getGenerator()))
            synth->getInstrument().Engine().WaitForWaves();
    };
    // A note sounds a voice in each timbre that plays it.
    descriptor.soundingVoices = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        using Synth = velmar::sorvik::plugin::krevis::KrevisSynth<velmar::sorvik::plugin::krevis::QRNVst>;
        auto* synth = dynamic_cast<Synth*>(processor.getGenerator());
        return synth ? synth->getInstrument().Engine().ActiveVoiceCount() : -1;
    };
    return descriptor;
}

} // namespace krevis_extension
