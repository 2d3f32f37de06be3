#pragma once

// The Hespa extension's row: its name and engine (the instrument behind the VST-style
// adapter). The editor panel and its tooltip provider are not part of it yet; the host
// shows the macro parameters without them.

#include "plugin/ExtensionDescriptor.h"

namespace hespa_extension {

inline constexpr const char* kInstrumentName = "Hespa";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace hespa_extension
