#pragma once

// The Fornel extension's row: its name, its processor, its tooltip provider and editor, and
// the installation of its multisound files into the factory sample folder.

#include "plugin/ExtensionDescriptor.h"

namespace fornel_extension {

inline constexpr const char* kInstrumentName = "Fornel";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace fornel_extension
