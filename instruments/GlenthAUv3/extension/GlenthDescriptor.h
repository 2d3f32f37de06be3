#pragma once

// The Glenth extension's row: its name and engine (the instrument behind the VST-style
// adapter, with the multisound list the kernel fills from the bundle). The editor panel is
// not part of it yet; the host shows the macro parameters without it.

#include "plugin/ExtensionDescriptor.h"

namespace glenth_extension {

inline constexpr const char* kInstrumentName = "Glenth";
// The multisound master file imported into the engine's sample library.
inline constexpr const char* kMultiSoundMasterFile = "Glenth_mspara.bin.mod";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace glenth_extension
