// The synthesized drum sets of the two lane drum machines. CadrixPCM is acoustic and dance:
// its first eight sounds follow the General MIDI drum map on notes 36-43 (kick, side stick,
// snare, clap, second snare, low tom, closed hat, high tom). EltrumPCM is drum machines:
// lower rates and bit depths, driven and swept sounds; its first four are kick, snare,
// closed hat and clap. A lane n plays sound n when the instrument is made, so those first
// records are a playable kit.
#pragma once

#include <vector>

#include "DrumRomFiles.h"

namespace drum_rom_gen {

// Category numbers (the tables store them plus one).
enum Category {
    kKick,
    kSnare,
    kSideStick,
    kClap,
    kClosedHat,
    kOpenHat,
    kTom,
    kCymbal,
    kHandDrum,
    kShaker,
    kMetalPercussion,
    kWoodPercussion,
    kEffect,
    kStab,
    kBass,
    kTonal,
    kCategoryCount
};

std::vector<DrumSound> cadrixSounds();
std::vector<DrumSound> eltrumSounds();

} // namespace drum_rom_gen
