#pragma once

// The Ismer extension's row: its name and its engine, the fixed-point drum machine behind
// its processor adapter. The editor is not built yet.

#include "plugin/ExtensionDescriptor.h"

namespace ismer_extension {

inline constexpr const char* kInstrumentName = "Ismer";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace ismer_extension
