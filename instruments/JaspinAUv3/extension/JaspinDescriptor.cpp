/*
 * Fills the descriptor with the instrument's name and three factories, for the generator, the
 * tooltip provider and the editor. Nothing is built until a factory is called, and each call makes
 * a new object.
 */
#include "JaspinDescriptor.h"

#include <memory>

#include "JaspinAUv3/JaspinVst.h"
#include "JaspinAUv3ViewController.h"
#include "JaspinTooltipProvider.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace jaspin_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::jaspin::JaspinVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<JaspinTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        // A shared_ptr to void keeps only the address, so the pointer must already be a
        // ui::ViewController when it is converted for a cast back to that type to be valid.
        return std::shared_ptr<ui::ViewController>(std::make_shared<JaspinAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace jaspin_extension
