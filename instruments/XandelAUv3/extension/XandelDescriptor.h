#pragma once

// The Xandel extension's row: its name and its engine (the drum machine with the factory
// sound catalogue), and the installation of its generated takes into the shared factory
// folder.

#include <memory>

#include "XandelAUv3/XandelPlugin.h"
#include "plugin/ExtensionDescriptor.h"

namespace xandel_extension {

inline constexpr const char* kInstrumentName = "Xandel";
// Takes load at most 20 s.
inline constexpr float kMaximumSeconds = 20.0f;

std::unique_ptr<velmar::sorvik::plugin::xandel::XandelPlugin> makeProcessor();
velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace xandel_extension
