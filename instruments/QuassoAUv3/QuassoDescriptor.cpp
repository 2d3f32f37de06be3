/*
 * Fills in the hooks that take an engine from preparation through creation to its sample import,
 * plus the one that makes tooltip providers. The hooks capture nothing, so the descriptor can
 * outlive this call.
 */
#include "QuassoAUv3/QuassoDescriptor.h"

#include <memory>

#include "QuassoAUv3/DrellinSorvikInterface.h"
#include "QuassoAUv3/DrellinVst.h"
#include "QuassoAUv3/QuassoTooltipProvider.h"
#include "foundation/DispatchQueue.h"
#include "plugin/PluginMacroControllable.h"

namespace quasso_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using velmar::sorvik::plugin::drellin::DrellinVst;
    using Adapter = velmar::sorvik::plugin::drellin::DrellinSorvikInterface<DrellinVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.beforeCreatingEngine = [] {
        // Only queued here: the engine can exist while the flag is still false, and notes sent
        // before the main queue runs this block are ignored.
        fnd::DispatchQueue::main().async([] { DrellinVst::DspActivity.store(true, std::memory_order_release); });
    };
    descriptor.createGenerator = [] { return std::make_unique<Adapter>(); };
    descriptor.afterWrappingEngine = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        auto* generator = processor.getGenerator();
        // With no generator or no library the import is skipped silently.
        if (auto* library = generator ? generator->getSampleLibrary() : nullptr)
            library->import(kInstrumentName);
    };
    descriptor.createTooltipProvider = []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<QuassoTooltipProvider>();
    };
    return descriptor;
}

} // namespace quasso_extension
