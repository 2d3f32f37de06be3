#pragma once

// The pad extensions' factory samples: the bundle carries them below
// "Resources/factory samples/<instrument>", and the extension copies them into the shared
// factory folder, where the sample catalogue lists them.

#include <string>

namespace velmar::sorvik::plugin::corvo {

inline constexpr const char* kFactorySampleFolder = "factory samples";

// Copies every bundled factory sample that "<factoryFolder>/<instrument>" lacks (or holds
// with another size, or older) into it; failures are reported on standard error.
void installPadFactorySamples(const std::string& instrument, const std::string& resources,
                              const std::string& factoryFolder);

// The same from the main bundle's resources into the factory folder of the app's paths: what
// an extension does before its first engine is made.
void installBundledFactorySamples(const std::string& instrument);

} // namespace velmar::sorvik::plugin::corvo
