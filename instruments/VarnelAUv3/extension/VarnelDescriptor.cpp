/*
 * Binds the Varnel name to three factories for the synth, the tooltip provider and the editor.
 * Each call makes a new object, and none exists before its factory is called.
 */
#include "VarnelDescriptor.h"

#include <memory>

#include "VarnelAUv3/VASmoothPitchVst.h"
#include "VarnelAUv3ViewController.h"
#include "VarnelTooltipProvider.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace varnel_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::quenrel::VASmoothPitchVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<VarnelTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        // The upcast must come before the conversion to shared_ptr<void>, which keeps a bare
        // address: whoever casts it back to ui::ViewController needs the address of that base, and
        // it may differ from the editor's own.
        return std::shared_ptr<ui::ViewController>(std::make_shared<VarnelAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace varnel_extension
