#pragma once

// The Quasso row of the kernel's per-instrument hooks: the name, the Drellin adapter
// around the shell instrument, and the tooltip provider. The hook first
// schedules DrellinVst::DspActivity on the main queue and has the adapter's sample
// library import "Quasso". Quasso is not built into an extension: nothing of it can be
// played.

#include "plugin/ExtensionDescriptor.h"

namespace quasso_extension {

inline constexpr const char* kInstrumentName = "Quasso";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace quasso_extension
