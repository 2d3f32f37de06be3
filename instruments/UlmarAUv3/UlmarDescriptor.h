#pragma once

// The Ulmar row of the kernel's per-instrument hooks: the name, the shell instrument
// behind the VST-style adapter with a multisound library, and the tooltip provider. The
// hook first schedules UlmarVst::DspActivity on the main queue. Ulmar is not built into
// an extension: nothing of it can be played.

#include "plugin/ExtensionDescriptor.h"

namespace ulmar_extension {

inline constexpr const char* kInstrumentName = "Ulmar";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace ulmar_extension
