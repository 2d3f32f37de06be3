/*
 * Fills a descriptor with a name and three callables; building it creates no engine and leaves the
 * activity flag alone until the hooks run.
 */
#include "UlmarAUv3/UlmarDescriptor.h"

#include <memory>

#include "UlmarAUv3/UlmarTooltipProvider.h"
#include "UlmarAUv3/UlmarVst.h"
#include "foundation/DispatchQueue.h"
#include "plugin/CSR4SampleLibrary.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace ulmar_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using velmar::sorvik::plugin::ulmar::UlmarVst;
    using Synth = velmar::sr4::CSR4Synth<UlmarVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.beforeCreatingEngine = [] {
        // The flag rises only when the main queue runs this block, so MIDI that arrives earlier is
        // ignored.
        fnd::DispatchQueue::main().async([] { UlmarVst::DspActivity.store(true, std::memory_order_release); });
    };
    descriptor.createGenerator = [] {
        auto synth = std::make_unique<Synth>();
        // The library is attached before the synth is handed over, so the caller gets both
        // together.
        synth->setSampleLibrary(std::make_unique<velmar::pelk::CSR4SampleLibrary>());
        return synth;
    };
    descriptor.createTooltipProvider = []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<UlmarTooltipProvider>();
    };
    return descriptor;
}

} // namespace ulmar_extension
