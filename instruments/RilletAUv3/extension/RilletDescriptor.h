#pragma once

// The Rillet extension's row: its name and engine (the instrument behind the VST-style
// adapter). The editor panel is not part of it yet; the host shows the macro parameters
// with their own names and value texts.

#include "plugin/ExtensionDescriptor.h"

namespace rillet_extension {

inline constexpr const char* kInstrumentName = "Rillet";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace rillet_extension
