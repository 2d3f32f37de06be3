#pragma once

// The Pendro extension's row: its name, engine (the instrument behind the VST-style
// adapter), the host's value texts and the editor panel.

#include "plugin/ExtensionDescriptor.h"

namespace pendro_extension {

inline constexpr const char* kInstrumentName = "Pendro";
// The macro parameters the panel's tooltip provider formats (its controls, the bender and
// the damper); the host shows the others with their own value texts.
inline constexpr unsigned long kPanelParameters = 12;

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace pendro_extension
