#pragma once

// The Wenlo extension's row: its name, engine (the instrument behind the VST-style
// adapter) and tooltip provider. The editor panel is not part of it yet; the host shows
// the macro parameters without it.

#include "plugin/ExtensionDescriptor.h"

namespace wenlo_extension {

inline constexpr const char* kInstrumentName = "Wenlo";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace wenlo_extension
