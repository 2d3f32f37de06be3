#pragma once

// The Palvio extension's row: its name, engine (the instrument behind the VST-style
// adapter, with the multisound list), tooltip provider and editor.

#include "plugin/ExtensionDescriptor.h"

namespace palvio_extension {

inline constexpr const char* kInstrumentName = "Palvio";
// The multisound master file the kernel imports into the engine's sample library.
inline constexpr const char* kMultiSoundMasterFile = "Palvio_mspara.bin.mod";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace palvio_extension
