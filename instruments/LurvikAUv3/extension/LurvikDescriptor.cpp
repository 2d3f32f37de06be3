#include "LurvikDescriptor.h"

#include <memory>

#include "LurvikAUv3/LurvikVst.h"
#include "LurvikAUv3ViewController.h"
#include "LurvikTooltipProvider.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace lurvik_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::lurvik::LurvikVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<LurvikTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<LurvikAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace lurvik_extension
