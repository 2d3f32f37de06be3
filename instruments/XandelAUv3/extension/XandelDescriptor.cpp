/*
 * Fills an extension descriptor with a name and two callbacks, one handing the factory samples to
 * their installer and one making a processor on each call.
 */
#include "XandelDescriptor.h"

#include "foundation/Bundle.h"
#include "padengine/PadFactorySamples.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"

namespace xandel_extension {

using velmar::sorvik::plugin::xandel::Xandel;
using velmar::sorvik::plugin::xandel::XandelPlugin;

std::unique_ptr<XandelPlugin> makeProcessor() {
    return std::make_unique<XandelPlugin>(kInstrumentName, Xandel::EGTimeSettings{}, kMaximumSeconds);
}

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    // The resource path and the target directory are looked up when the callback runs, not while
    // the descriptor is being built.
    descriptor.beforeCreatingEngine = [] {
        velmar::sorvik::plugin::corvo::installPadFactorySamples(
            kInstrumentName, fnd::Bundle::main().resourcePath(),
            SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample));
    };
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        return makeProcessor();
    };
    return descriptor;
}

} // namespace xandel_extension
