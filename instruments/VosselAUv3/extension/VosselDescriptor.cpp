/*
 * Fills in one descriptor with the instrument's name and the functions that make its parts. None
 * of them runs here: processor, tooltip provider and editor are each created when their function
 * is called. The functions capture nothing, so they do not depend on this call's locals.
 */
#include "VosselDescriptor.h"

#include <memory>

#include "VosselAUv3ViewController.h"
#include "VosselProcessor.h"
#include "VosselTooltipProvider.h"

namespace vossel_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        return std::make_unique<VosselProcessor>();
    };
    // The processor renders only once it is wrapped in the runtime's processor.
    descriptor.afterWrappingEngine = [](velmar::pelk::ExtensionDescriptor::Processor&) {
        VosselProcessor::setTGEnabled();
    };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<VosselTooltipProvider>();
    };
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        // The pointer becomes a ui::ViewController before its type is erased to void, so code that
        // casts it back must cast to exactly that type.
        return std::shared_ptr<ui::ViewController>(std::make_shared<VosselAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace vossel_extension
