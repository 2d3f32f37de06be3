/*
 * Fills the extension's row with its name and a factory that makes a new engine on each call; the
 * entry adds the tooltip provider.
 */
#include "IsmerDescriptor.h"

#include <memory>

#include "IsmerPlugin.h"

namespace ismer_extension {

velmar::pelk::ExtensionDescriptor makeDescriptor() {
    velmar::pelk::ExtensionDescriptor descriptor;
    descriptor.name = kInstrumentName;
    descriptor.createGenerator = []() -> std::unique_ptr<velmar::pelk::Generator<float>> {
        return std::make_unique<velmar::sorvik::plugin::ismer::IsmerPlugin>();
    };
    return descriptor;
}

} // namespace ismer_extension
