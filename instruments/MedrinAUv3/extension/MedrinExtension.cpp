/*
 * Wraps the base descriptor so that the factory pads' installer runs ahead of any hook the
 * descriptor already carried.
 */
#include "MedrinExtension.h"

#include "foundation/Bundle.h"
#include "padengine/PadFactorySamples.h"
#include "plugin/SMSorvikPath.h"
#include "plugin/SorvikPath.h"

namespace medrin_extension {

velmar::pelk::ExtensionDescriptor makeExtensionDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor = makeDescriptor();
    // The capture takes the earlier hook by value before this assignment replaces it, so the
    // lambda calls that hook and not itself.
    descriptor.beforeCreatingEngine = [hooks = descriptor.beforeCreatingEngine] {
        velmar::sorvik::plugin::corvo::installPadFactorySamples(
            kInstrumentName, fnd::Bundle::main().resourcePath(),
            SorvikPath::GetDirectoryForKey(nsSorvikDirectory_FactorySample));
        if (hooks)
            hooks();
    };
    return descriptor;
}

} // namespace medrin_extension
