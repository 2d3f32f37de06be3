#include "YorvinDescriptor.h"

#include <memory>

#include "YorvinAUv3/YorvinVst.h"
#include "plugin/CSR4SampleLibrary.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace yorvin_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::yorvin::YorvinVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] {
        auto synth = std::make_unique<Synth>();
        synth->setSampleLibrary(std::make_unique<velmar::pelk::CSR4SampleLibrary>());
        return synth;
    };
    descriptor.afterWrappingEngine = [](velmar::pelk::ExtensionDescriptor::Processor& processor) {
        if (auto* generator = processor.getGenerator())
            velmar::pelk::importBundleResourceIntoSampleLibrary(*generator, kMultiSoundMasterFile);
    };
    return descriptor;
}

} // namespace yorvin_extension
