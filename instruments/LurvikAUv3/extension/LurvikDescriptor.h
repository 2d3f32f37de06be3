#pragma once

// The Lurvik extension's row: its name and engine (the instrument behind the VST-style
// adapter). The editor panel is not part of it yet; the host shows the macro parameters
// with their own names and value texts.

#include "plugin/ExtensionDescriptor.h"

namespace lurvik_extension {

inline constexpr const char* kInstrumentName = "Lurvik";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace lurvik_extension
