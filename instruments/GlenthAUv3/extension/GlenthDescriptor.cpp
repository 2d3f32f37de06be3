#include "GlenthDescriptor.h"

#include <memory>

#include "GlenthAUv3/GlenthVst.h"
#include "plugin/CSR4SampleLibrary.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace glenth_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::glenth::GlenthVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] {
        auto synth = std::make_unique<Synth>();
        synth->setSampleLibrary(std::make_unique<velmar::pelk::CSR4SampleLibrary>());
        return synth;
    };
    // The multisound names the pickers list come from the bundle's master file.
    descriptor.afterWrappingEngine = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        if (auto* generator = processor.getGenerator())
            velmar::pelk::importBundleResourceIntoSampleLibrary(*generator, kMultiSoundMasterFile);
    };
    return descriptor;
}

} // namespace glenth_extension
