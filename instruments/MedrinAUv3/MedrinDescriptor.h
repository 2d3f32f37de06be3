// The Medrin build of the kernel's factory and set-up hooks: the processor is created at
// 44100 Hz once the loop library is initialised, MIDI flows once the main queue has run,
// and the set-up hook runs the deferred loop loads and starts the internal clock.
#pragma once

#include "plugin/ExtensionDescriptor.h"

namespace medrin_extension {

inline constexpr const char* kInstrumentName = "Medrin";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace medrin_extension

namespace REX {
bool SorvikIsRexInitialized();
void SorvikInitializeRexDLL();
} // namespace REX
