#pragma once

// The factory programs of the Palvio extension, written as changes to the Init
// program in the instrument's own units: program rows in their display range
// (levels 0..10, semitones -24..24, list rows by choice number), effect types by slot
// id, effect switches 0/1 and effect edits 0..127.

#include <vector>

#include "FamilyResources.h"

namespace palvio_resources {

using Setting = velmar::sorvik::tools::Setting;

struct FactoryProgram {
    const char* name = "";
    int bank = 1; // 0 follows Init in the first bank; 1 is the factory file
    std::vector<Setting> settings;
};

// Multisounds of the bundle, by position in the master file.
enum MultiSound : int { kSine = 0, kSaw = 1, kPluck = 2, kNoise = 3 };

// What Init sets beside the instrument's defaults: the oscillators the panel does not
// show (3 and 4) are silent and the effect edits sit mid-way. Every factory program
// starts from it.
const std::vector<Setting>& palvioInitSettings();

// The factory programs, grouped by kind, in bank order.
const std::vector<FactoryProgram>& palvioFactoryPrograms();

} // namespace palvio_resources
