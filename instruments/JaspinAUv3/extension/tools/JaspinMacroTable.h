#pragma once

// The Jaspin macro parameters: what each control (and each further program or effect
// parameter a musician edits) drives in the instrument, and through which response curve.
// Indexes 0..21 are the Jaspin panel's bindings (its 20 controls at the indexes of their
// tags, then the keyboard tracking and the arpeggiator latch); the rest reach every other
// program parameter that sounds and the second effect slot, so that programs and host
// automation cover the instrument.

#include <string>
#include <vector>

#include "MacroTable.h"

namespace jaspin_resources {

using velmar::sorvik::tools::Curve;
using velmar::sorvik::tools::MacroRow;
using velmar::sorvik::tools::MacroTarget;

// A step of the panel's arpeggiator speed: its text, MG 2's base note (index) and times,
// and the base note's length in clock ticks (24 a quarter note).
struct ArpSpeedStep {
    const char* text;
    int baseNote;
    int baseNoteTicks;
    int times;
};
extern const std::vector<ArpSpeedStep> kArpSpeedSteps;
// The normalised MG 2 frequency whose free run steps the arpeggiator at the step's length
// at 120 BPM.
float arpSpeedFrequency(const ArpSpeedStep& step);

// The effect slot ids of the panel's twelve effect types, in knob order.
extern const std::vector<int> kPanelEffectSlots;
// The effect slot ids of every effect a slot offers, in menu order.
extern const std::vector<int> kEffectSlots;

std::vector<MacroRow> jaspinMacroTable();

} // namespace jaspin_resources
