#pragma once

// The Soltra extension's row: its name, engine (the instrument behind the VST-style
// adapter) and the value texts of the panel's controls. The editor panel is not part of
// it yet; the host shows the macro parameters without it.

#include "plugin/ExtensionDescriptor.h"

namespace soltra_extension {

inline constexpr const char* kInstrumentName = "Soltra";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace soltra_extension
