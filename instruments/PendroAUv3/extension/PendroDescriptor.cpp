#include "PendroDescriptor.h"

#include <memory>

#include "PendroAUv3/PendroVst.h"
#include "PendroAUv3ViewController.h"
#include "PendroTooltipProvider.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace pendro_extension {

namespace {

// The host's value texts: the panel's for its own parameters; none beyond them, so the
// further parameters keep their own texts (waveform names, effect types) rather than 0..127.
class PendroHostTooltipProvider : public PendroTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override {
        return index < kPanelParameters ? PendroTooltipProvider::getTooltip(index) : std::string();
    }
};

} // namespace

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::pendro::PendroVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<PendroHostTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<PendroAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace pendro_extension
