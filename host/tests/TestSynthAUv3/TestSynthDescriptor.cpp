#include "TestSynthDescriptor.h"

#include "TestSynthEditor.h"
#include "TestSynthGenerator.h"
#include "TestSynthTooltipProvider.h"

namespace testsynth {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<TestSynthGenerator>(); };
    descriptor.createTooltipProvider = [] { return std::make_shared<TestSynthTooltipProvider>(); };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<TestSynthEditor>(audioUnit));
    };
    return descriptor;
}

} // namespace testsynth
