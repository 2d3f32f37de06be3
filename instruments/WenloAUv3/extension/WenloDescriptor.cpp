/*
 * Fills the descriptor with the name and three factories; the engine, tooltip provider and editor
 * are created only when a factory is called, a new one per call.
 */
#include "WenloDescriptor.h"

#include <memory>

#include "WenloAUv3/WenloVst.h"
#include "WenloAUv3ViewController.h"
#include "WenloTooltipProvider.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace wenlo_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::wenlo::WenloVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<WenloTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        // A void pointer keeps only an address, so the conversion to ui::ViewController must come
        // first for the container to cast back to that same type.
        return std::shared_ptr<ui::ViewController>(std::make_shared<WenloAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace wenlo_extension
