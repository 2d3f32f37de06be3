#pragma once

// The Varnel extension's row: its name, engine (the instrument behind the VST-style
// adapter) and editor panel. Parameter texts for the host come from the setup manifest.

#include "plugin/ExtensionDescriptor.h"

namespace varnel_extension {

inline constexpr const char* kInstrumentName = "Varnel";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace varnel_extension
