#pragma once

// The value texts the pad panels build themselves (signed numbers, pitch and pan, on/off,
// group, milliseconds), shared by the Norrow, Zentor and Obrim editors.

#include <string>

namespace velmar::sorvik::padtexts {

// "+n", "-n" or "0".
std::string intensityString(int n);
// Cents -2400..+2400 of a normalised value.
std::string float2PitchString(float x);
// Pan -63..+63 of a normalised value (0 and 1/127 both -63).
std::string float2PanString(float x);
// "%0.1f ms".
std::string millisecString(float milliseconds);
// "On" from 0.5 upward, else "Off".
std::string send2NSString(float x);
// "Off", "A" or "B".
std::string group2NSString(float x);
// Zentor: "On" / "Off" of the reverse switch, "One Shot" / "Gate" of the trigger switch.
std::string reverse2NSString(float x);
std::string oneShot2NSString(float x);
// Obrim: "One-Shot" / "Gate", and the note-repeat speed's note value ("1/1" .. "1/64").
std::string OneShotNSString(float x);
std::string SpeedNSString(float x);

} // namespace velmar::sorvik::padtexts
