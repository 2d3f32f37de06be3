#include "TolvarDescriptor.h"

#include "TolvarTooltipProvider.h"

#include "TolvarAUv3/TolvarPlugin.h"
#include "padengine/PadFactorySamples.h"

namespace tolvar_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    // Every pad starts at velocity 100, so a note plays at its pad's level whatever its velocity.
    descriptor.hearsVelocity = false;
    descriptor.beforeCreatingEngine = [] {
        velmar::sorvik::plugin::corvo::installBundledFactorySamples(kInstrumentName);
    };
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        using velmar::sorvik::plugin::tolvar::TolvarPlugin;
        auto processor = velmar::sorvik::plugin::tolvar::createTolvarProcessor();
        // The hook's activity waits for the main queue, which a host may not run before its
        // first render (the offline renders do not): the extension is active once built.
        TolvarPlugin::DspActivity.store(true, std::memory_order_release);
        return processor;
    };
    descriptor.createTooltipProvider = []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<TolvarTooltipProvider>();
    };
    return descriptor;
}

} // namespace tolvar_extension
