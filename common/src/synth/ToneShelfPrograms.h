#pragma once

// What CC 74 reaches in a program of the PCM synthesizers whose voice has no filter (Glenth,
// Yorvin): their control-change map sends it to the second edit of effect slot 1, which
// every program with a free slot fills with the two-band equaliser, flat, so CC 74 turns its
// high shelf. A program with another effect there keeps that effect's own edits, and a sound
// with too little above the shelf's corner barely changes when the shelf moves.

#include <functional>
#include <set>
#include <string>

#include "plugin/ExtensionDescriptor.h"
#include "plugin/MacroControllerBase.h"

namespace velmar::sorvik::plugin::synth {

// Effect slot 1's type row and the slot ids of the tone controls: the two-band equaliser (its
// second edit the high shelf), the peaking equaliser (its gain) and the three filters (their
// resonance).
constexpr int kToneSlotTypeRow = 109;
constexpr int kToneSlotTypes = 30;
constexpr int kToneSlotTwoBandEq = 23;
constexpr int kToneSlotLastFilter = 27;

// True when CC 74 moves the brightness of program `index`: slot 1 holds a tone control and,
// where that is the two-band equaliser, the program's multisound (its "Multisound" row) is
// not one of `belowShelf`, the instrument's sounds with too little above the high shelf's
// corner. A program whose slot cannot be read counts as bright.
bool toneShelfProgramBrightens(const pelk::MacroControllerBase& controller, pelk::MacroProgramIndex index,
                               const std::set<std::string>& belowShelf);

// The descriptor's programHears for such an instrument: CC 74 where toneShelfProgramBrightens
// says so with `belowShelf`, every other controller always.
std::function<bool(pelk::ExtensionDescriptor::Processor&, pelk::MacroProgramIndex, int)>
toneShelfProgramHears(std::set<std::string> belowShelf);

} // namespace velmar::sorvik::plugin::synth
