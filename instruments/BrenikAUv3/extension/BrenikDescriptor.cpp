#include "BrenikDescriptor.h"

#include <memory>

#include "SorvikBrenikWrapper.h"
#include "foundation/DispatchQueue.h"
#include "padengine/PadFactorySamples.h"
#include "plugin/PluginMacroControllable.h"

namespace brenik_extension {

using velmar::brenik::SorvikBrenikWrapper;

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.beforeCreatingEngine = [] {
        // The bundle's "factory samples/Brenik/GuitarPCM" goes where the processor's
        // ReadBank looks (the factory-sample folder), before the first processor reads it.
        velmar::sorvik::plugin::corvo::installBundledFactorySamples(kInstrumentName);
        // The engine takes the host's MIDI once the main queue has run this block.
        fnd::DispatchQueue::main().async([] { SorvikBrenikWrapper::ActivateDsp(); });
    };
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        return std::make_unique<SorvikBrenikWrapper>(44100.0f);
    };
    // After the manifest and the banks: the engine resumes, and the waves asked for so far
    // are loaded, so the first note after loading sounds whole.
    descriptor.afterLoadingBanks = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        if (auto* wrapper = dynamic_cast<SorvikBrenikWrapper*>(processor.getGenerator())) {
            wrapper->resume();
            wrapper->waitForWaves();
        }
    };
    return descriptor;
}

} // namespace brenik_extension
