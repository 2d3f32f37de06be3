#pragma once

// The Jaspin extension's row: its name, engine (the instrument behind the VST-style
// adapter), tooltip provider and editor panel.

#include "plugin/ExtensionDescriptor.h"

namespace jaspin_extension {

inline constexpr const char* kInstrumentName = "Jaspin";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace jaspin_extension
