#pragma once

// The Obrim extension's row: its name and its engine (the pad engine with Obrim's
// settings), its tooltip provider and the installation of its factory samples.

#include "padengine/Corvo.h"
#include "plugin/ExtensionDescriptor.h"

namespace obrim_extension {

inline constexpr const char* kInstrumentName = "Obrim";
// Attack, hold, decay and release maxima in milliseconds; pads load at most 10 s, and the
// start and end of a backward pad count from the end of the sample.
inline constexpr velmar::sorvik::plugin::corvo::Corvo::EGTimeSettings kTimes{5000, 10000, 10000, 5000};
inline constexpr float kMaximumSeconds = 10.0f;
inline constexpr bool kBackwardRange = true;

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace obrim_extension
