#pragma once

// The Yorvin extension's row: its name, engine (the instrument behind the VST-style
// adapter, with the multisound list the kernel fills from the bundle) and editor panel.

#include "plugin/ExtensionDescriptor.h"

namespace yorvin_extension {

inline constexpr const char* kInstrumentName = "Yorvin";
// The multisound master file imported into the engine's sample library.
inline constexpr const char* kMultiSoundMasterFile = "Yorvin_mspara.bin.mod";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace yorvin_extension
