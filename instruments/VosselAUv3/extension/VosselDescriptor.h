#pragma once

// The Vossel extension's row: its name, its engine (the processor on the wave sound
// generator, enabled once the runtime has wrapped it) and its tooltip provider. The editor
// is not built yet.

#include "plugin/ExtensionDescriptor.h"

namespace vossel_extension {

inline constexpr const char* kInstrumentName = "Vossel";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace vossel_extension
