#pragma once

// The Jaspin extension's row: its name, engine (the instrument behind the VST-style
// adapter) and tooltip provider. The editor panel is not part of it yet; the host shows
// the macro parameters without it.

#include "plugin/ExtensionDescriptor.h"

namespace jaspin_extension {

inline constexpr const char* kInstrumentName = "Jaspin";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace jaspin_extension
