/*
 * Builds the extension's descriptor from the instrument's name and a factory for its engine.
 */
#include "PendroDescriptor.h"

#include <memory>

#include "PendroAUv3/PendroVst.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace pendro_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::pendro::PendroVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    // Each call makes a new engine that the caller owns.
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    return descriptor;
}

} // namespace pendro_extension
