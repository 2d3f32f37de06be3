/*
 * Fills in the table through which the extension host gets this instrument: a name and four
 * callbacks, each making its object only when called.
 */
#include "FornelDescriptor.h"

#include <memory>

#include "FornelAUv3/FornelPlugin.h"
#include "FornelAUv3ViewController.h"
#include "FornelTooltipProvider.h"
#include "padengine/PadFactorySamples.h"

namespace fornel_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    // The bundle's "factory samples/Fornel/MultiSound" files go where the tone generator
    // reads them, before the first one is made.
    descriptor.beforeCreatingEngine = [] {
        velmar::sorvik::plugin::corvo::installBundledFactorySamples(kInstrumentName);
    };
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        return std::make_unique<velmar::sorvik::plugin::fornel::FornelPlugin>();
    };
    descriptor.createTooltipProvider = []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<FornelTooltipProvider>();
    };
    // The pointer is made as a ui::ViewController before it turns into void, so a static cast back
    // to that type gives the right address, and the deleter still destroys the whole editor.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<FornelAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace fornel_extension
