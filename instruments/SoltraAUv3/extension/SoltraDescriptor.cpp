#include "SoltraDescriptor.h"

#include <memory>
#include <string>

#include "SoltraAUv3/SoltraVst.h"
#include "SoltraAUv3ViewController.h"
#include "SoltraTooltipProvider.h"
#include "plugin/CSR4Synth.h"
#include "plugin/PluginMacroControllable.h"

namespace soltra_extension {

namespace {

// The panel's value texts for the panel's controls (macro parameters 0..37); the others
// keep the texts the setup manifest gives them.
class PanelTooltips : public SoltraTooltipProvider {
public:
    static constexpr unsigned long kPanelControls = 38;

    std::string getTooltip(unsigned long index) override {
        return index < kPanelControls ? SoltraTooltipProvider::getTooltip(index) : std::string();
    }
};

} // namespace

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using Synth = velmar::sr4::CSR4Synth<velmar::sorvik::plugin::soltra::SoltraVst>;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = [] { return std::make_unique<Synth>(); };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<PanelTooltips>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        return std::shared_ptr<ui::ViewController>(std::make_shared<SoltraAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace soltra_extension
