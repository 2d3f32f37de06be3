/*
 * Describes Fiskel to the extension host as a name and four callbacks, none of which captures
 * anything. Building the record creates no engine, tooltip provider or editor; each comes into
 * being when its callback runs.
 */
#include "FiskelDescriptor.h"

#include <memory>

#include "FiskelAUv3ViewController.h"
#include "FiskelTooltipProvider.h"
#include "foundation/Bundle.h"
#include "padengine/CorvoPlugin.h"
#include "padengine/PadFactorySamples.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"

namespace fiskel_extension {

void installFactorySamples(const std::string& resources, const std::string& factoryFolder) {
    velmar::sorvik::plugin::corvo::installPadFactorySamples(kInstrumentName, resources, factoryFolder);
}

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    // The bundle and factory folders are looked up when this callback runs, not when the
    // descriptor is built.
    descriptor.beforeCreatingEngine = [] {
        installFactorySamples(fnd::Bundle::main().resourcePath(),
                              SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample));
    };
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        return std::make_unique<velmar::sorvik::plugin::corvo::CorvoPlugin>(kInstrumentName, kTimes, false,
                                                                            kMaximumSeconds);
    };
    descriptor.createTooltipProvider = []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<FiskelTooltipProvider>();
    };
    // The editor container takes the editor as a ui::ViewController.
    descriptor.createEditor = [](const std::shared_ptr<au::AudioUnit>& audioUnit) -> std::shared_ptr<void> {
        // The conversion to ui::ViewController comes before the type is erased: a shared_ptr<void>
        // keeps a bare address, and a base part may lie at a different address from the whole
        // object.
        return std::shared_ptr<ui::ViewController>(std::make_shared<FiskelAUv3ViewController>(audioUnit));
    };
    return descriptor;
}

} // namespace fiskel_extension
