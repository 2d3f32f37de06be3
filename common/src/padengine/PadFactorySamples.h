#pragma once

// The pad extensions' factory samples: the bundle carries them below
// "Resources/factory samples/<instrument>", and the extension copies them into the shared
// factory folder, where the sample catalogue lists them.

#include <string>

namespace velmar::sorvik::plugin::corvo {

inline constexpr const char* kFactorySampleFolder = "factory samples";

// Copies every bundled factory sample that "<factoryFolder>/<instrument>" lacks (or holds
// with other bytes) into it; failures are reported on standard error. Where a folder of the
// bundle holds a digest list (fnd::kDigestListName, written by the files' generator), its files
// are checked against their digests instead: a bundle file that does not match is not
// installed, and unless an intact copy is already in place the instrument's load problems
// name it.
void installPadFactorySamples(const std::string& instrument, const std::string& resources,
                              const std::string& factoryFolder);

// The same from the main bundle's resources into the factory folder of the app's paths: what
// an extension does before its first engine is made.
void installBundledFactorySamples(const std::string& instrument);

} // namespace velmar::sorvik::plugin::corvo
