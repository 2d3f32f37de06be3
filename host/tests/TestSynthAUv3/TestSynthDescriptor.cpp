#include "TestSynthDescriptor.h"

#include "TestSynthGenerator.h"
#include "TestSynthTooltipProvider.h"

namespace testsynth {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<TestSynthGenerator>(); };
    descriptor.createTooltipProvider = [] { return std::make_shared<TestSynthTooltipProvider>(); };
    return descriptor;
}

} // namespace testsynth
