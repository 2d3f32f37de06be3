#pragma once

// The wave-sequence instrument's extension row: its name, its processor (the wrapper over
// the engine) and the set-up steps around it.

#include "plugin/ExtensionDescriptor.h"

namespace brenik_extension {

inline constexpr const char* kInstrumentName = "Brenik";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace brenik_extension
