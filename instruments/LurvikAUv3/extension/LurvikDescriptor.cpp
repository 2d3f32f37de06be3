/*
 * Fills a descriptor with the instrument's name and a factory. No synth exists until the factory
 * is called, and each call hands its caller a new one to own.
 */
#include "LurvikDescriptor.h"

#include <memory>

#include "LurvikAUv3/LurvikVst.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace lurvik_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::lurvik::LurvikVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    return descriptor;
}

} // namespace lurvik_extension
