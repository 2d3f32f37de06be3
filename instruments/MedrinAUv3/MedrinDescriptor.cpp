/*
 * Fills the descriptor with hooks that prepare the loop library, create the RexPlugin and finish
 * its set-up, and wraps the library's initialisation calls.
 */
#include "MedrinDescriptor.h"

#include "RexPlugin.h"
#include "foundation/DispatchQueue.h"
#include "plugin/PluginMacroControllable.h"
#include "rex/RexLibrary.h"

namespace REX {

// Any answer but the not-initialised code counts as initialised, even an error about the null
// arguments.
bool SorvikIsRexInitialized() {
    return rex::REXGetInfo(nullptr, 0, nullptr) != rex::kREXNotInitialized;
}

void SorvikInitializeRexDLL() {
    (void)rex::REXInitializeDLL();
}

} // namespace REX

namespace medrin_extension {

using velmar::sorvik::plugin::rex::RexPlugin;

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.beforeCreatingEngine = [] {
        // Set from a task on the main queue, so the flag stays false until that queue has run.
        fnd::DispatchQueue::main().async([] { RexPlugin::DspActivity.store(true); });
        if (!REX::SorvikIsRexInitialized())
            REX::SorvikInitializeRexDLL();
    };
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        return std::make_unique<RexPlugin>(44100.0f);
    };
    descriptor.afterLoadingBanks = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        // The cast gives null for any other generator type, which is then left alone.
        if (auto* plugin = dynamic_cast<RexPlugin*>(processor.getGenerator())) {
            plugin->resumeFromSetup();
            plugin->setInternalClock(true);
        }
    };
    return descriptor;
}

} // namespace medrin_extension
