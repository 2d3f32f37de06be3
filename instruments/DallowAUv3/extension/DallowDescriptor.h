#pragma once

// The Dallow extension's row: its name, engine (the instrument behind the VST-style
// adapter, with the runtime's multisound list filled from the bundle) and editor panel.
// Parameter texts for the host come from the setup manifest.

#include "plugin/ExtensionDescriptor.h"

namespace dallow_extension {

inline constexpr const char* kInstrumentName = "Dallow";
// The multisound master file the kernel imports into the engine's sample library, whose
// entry names the oscillators' wave parameters show.
inline constexpr const char* kMultiSoundMasterFile = "Dallow_mspara.bin.mod";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace dallow_extension
