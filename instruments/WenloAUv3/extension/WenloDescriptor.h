#pragma once

// The Wenlo extension's row: its name, engine (the instrument behind the VST-style
// adapter), tooltip provider and editor panel.

#include "plugin/ExtensionDescriptor.h"

namespace wenlo_extension {

inline constexpr const char* kInstrumentName = "Wenlo";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace wenlo_extension
