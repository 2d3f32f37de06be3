#pragma once

// The Zentor extension's row: its name and its engine (the pad engine with Zentor's
// settings), its tooltip provider and the installation of its factory samples.

#include "padengine/Corvo.h"
#include "plugin/ExtensionDescriptor.h"

namespace zentor_extension {

inline constexpr const char* kInstrumentName = "Zentor";
// Attack, hold, decay and release maxima in milliseconds; pads load at most 5 s.
inline constexpr velmar::sorvik::plugin::corvo::Corvo::EGTimeSettings kTimes{2000, 5000, 5000, 5000};
inline constexpr float kMaximumSeconds = 5.0f;
inline constexpr bool kBackwardRange = false;

velmar::pelk::ExtensionDescriptor makeDescriptor();

} // namespace zentor_extension
