#pragma once

// The keyboard extension's row: its name, its engine (the runtime's adapter over the
// keyboard's engine object with an empty sample library), its tooltip provider and editor.

#include "plugin/ExtensionDescriptor.h"

namespace krevis_extension {

inline constexpr const char* kInstrumentName = "Krevis";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace krevis_extension
