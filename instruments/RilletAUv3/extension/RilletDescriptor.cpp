/*
 * Fills in the extension's descriptor with its name and a generator factory.
 */
#include "RilletDescriptor.h"

#include <memory>

#include "RilletAUv3/RilletVst.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace rillet_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::rillet::RilletVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    // The lambda captures nothing and builds a new synth on each call, so making the descriptor
    // creates no engine.
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    return descriptor;
}

} // namespace rillet_extension
