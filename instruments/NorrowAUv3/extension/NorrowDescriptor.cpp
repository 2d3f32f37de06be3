/*
 * Describes the Norrow instrument to the extension code as a name and three callbacks: one
 * installs the factory samples, one makes the sound generator and one the tooltip provider.
 * makeDescriptor itself only stores them.
 */
#include "NorrowDescriptor.h"

#include <memory>

#include "NorrowTooltipProvider.h"
#include "foundation/Bundle.h"
#include "padengine/CorvoPlugin.h"
#include "padengine/PadFactorySamples.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"

namespace norrow_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    using namespace velmar::sorvik::plugin::corvo;
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.beforeCreatingEngine = [] {
        // The bundle and directory paths are looked up when the callback runs, not when the
        // descriptor is built.
        installPadFactorySamples(kInstrumentName, fnd::Bundle::main().resourcePath(),
                                 SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample));
    };
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        // Each call makes a new plugin, owned by the caller.
        return std::make_unique<CorvoPlugin>(kInstrumentName, kTimes, kBackwardRange, kMaximumSeconds);
    };
    descriptor.createTooltipProvider =
        []() -> std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> {
        return std::make_shared<NorrowTooltipProvider>();
    };
    return descriptor;
}

} // namespace norrow_extension
