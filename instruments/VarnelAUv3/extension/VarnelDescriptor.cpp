#include "VarnelDescriptor.h"

#include <memory>

#include "VarnelAUv3/VASmoothPitchVst.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace varnel_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::quenrel::VASmoothPitchVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    return descriptor;
}

} // namespace varnel_extension
