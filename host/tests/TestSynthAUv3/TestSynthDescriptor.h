#pragma once

// The TestSynth extension's row: its name, engine and tooltip provider.

#include "plugin/ExtensionDescriptor.h"

namespace testsynth {

inline constexpr const char* kInstrumentName = "TestSynth";

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace testsynth
