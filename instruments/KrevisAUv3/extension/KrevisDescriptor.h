#pragma once

// The keyboard extension's row: its name and its engine, the runtime's adapter over the
// keyboard's engine object with an empty sample library.

#include "plugin/ExtensionDescriptor.h"

namespace krevis_extension {

inline constexpr const char* kInstrumentName = "Krevis";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace krevis_extension
