#pragma once

// The Tolvar extension's row: its name and its processor (the six-pad sample player), and
// the installation of its generated samples into the shared factory folder.

#include "plugin/ExtensionDescriptor.h"

namespace tolvar_extension {

inline constexpr const char* kInstrumentName = "Tolvar";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace tolvar_extension
