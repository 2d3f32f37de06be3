/*
 * Fills in the record from which the host builds the instrument: its name and three factories, for
 * the sound generator, the tooltip provider and the editor. Nothing is created here; a factory
 * makes a new object each time it is called.
 */
#include "HespaDescriptor.h"

#include <memory>

#include "HespaAUv3/HespaVst.h"
#include "HespaAUv3ViewController.h"
#include "HespaTooltipProvider.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace hespa_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::hespa::HespaVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<HespaTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        // shared_ptr<void> forgets the type, so the conversion to the base class has to come
        // first. The base's address can differ from the object's own, and a later cast back to
        // ui::ViewController relies on it.
        return std::shared_ptr<ui::ViewController>(std::make_shared<HespaAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace hespa_extension
