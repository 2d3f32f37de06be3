#pragma once

// The Fiskel extension's row: its name and its engine (the pad engine with Fiskel's
// settings), and the installation of its factory samples into the shared factory folder.

#include "padengine/Corvo.h"
#include "plugin/ExtensionDescriptor.h"

namespace fiskel_extension {

inline constexpr const char* kInstrumentName = "Fiskel";
// Attack, hold, decay and release maxima in milliseconds; pads load at most 10 s.
inline constexpr velmar::sorvik::plugin::corvo::Corvo::EGTimeSettings kTimes{2000, 5000, 5000, 5000};
inline constexpr float kMaximumSeconds = 10.0f;
// The bundle folder holding the samples, below Resources/.
inline constexpr const char* kFactorySampleFolder = "factory samples";

velmar::pelk::ExtensionDescriptor makeDescriptor();

// Copies every bundled factory sample that the shared "factory samples/Fiskel" folder lacks
// (or holds with another size, or older) into it; failures are reported on standard error.
void installFactorySamples(const std::string& resources, const std::string& factoryFolder);

} // namespace fiskel_extension
