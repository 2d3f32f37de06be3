#pragma once

// The Varnel extension's row: its name and engine (the instrument behind the VST-style
// adapter). The editor panel is not part of it yet; the host shows the macro parameters
// without it.

#include "plugin/ExtensionDescriptor.h"

namespace varnel_extension {

inline constexpr const char* kInstrumentName = "Varnel";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace varnel_extension
