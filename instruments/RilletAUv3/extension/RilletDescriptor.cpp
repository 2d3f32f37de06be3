#include "RilletDescriptor.h"

#include <memory>

#include "RilletAUv3/RilletVst.h"
#include "RilletAUv3ViewController.h"
#include "RilletTooltipProvider.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace rillet_extension {

namespace {

// The host's value texts: the panel's for its own parameters; none beyond them, so the
// further parameters keep their own texts (waveform names, effect types) rather than 0..127.
class RilletHostTooltipProvider : public RilletTooltipProvider {
public:
    std::string getTooltip(unsigned long index) override {
        return index < kPanelParameters ? RilletTooltipProvider::getTooltip(index) : std::string();
    }
};

} // namespace

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::rillet::RilletVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<RilletHostTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<RilletAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace rillet_extension
