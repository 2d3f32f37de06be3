#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Brenik`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace brenik_resources {

inline const velmar::sorvik::tools::ProgramLevels& brenikProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        {"Init Program", 77.69f},
        // Quiet for headroom: a clean amp that does not compress, so its song-dense playing,
        // about 10 dB over the phrase, would reach full scale at the reference loudness.
        {"Clean Glass", 37.4f},
        {"Clean Keys", 46.22f},
        {"Clean Silver", 69.11f},
        {"Clean Velvet", -18.42f},
        {"Clean Crystal", -5.09f},
        {"Clean Warm", 77.83f},
        {"Crunch Grand", -4.83f},
        {"Crunch Pulse", -3.53f},
        {"Crunch Golden", -37.07f},
        {"Crunch Bright", -28.54f},
        {"Crunch Keys", -16.84f},
        {"Crunch Vector", -29.82f},
        {"Lead Deep", -32.44f},
        {"Lead Silver", 4.08f},
        {"Lead Metal", -9.66f},
        {"Lead Modern", -1.12f},
        {"Lead Drive", -20.29f},
        {"Lead Dorvath", -29.45f},
        {"Funk Wah", -21.75f},
        {"Funk Auto Wah", 34.32f},
        {"Funk Quack", -37.69f},
        {"Funk Pallex", -18.0f},
        {"Wash Dream", 6.59f},
        // Quiet for headroom: the vocoder's four resonant bands lift the notes whose partials
        // meet them by as much as 25 dB, so its song-dense playing would pass full scale at
        // the reference loudness.
        {"Wash Space", 10.0f, 6},
        {"Wash Ocean", -16.74f},
        {"Wash Nebula", 37.52f},
        {"Wash Aurora", 31.45f},
        {"Wash Mist", 16.55f},
        {"Motion Split", -14.94f},
        {"Motion Layer", -30.15f},
        {"Motion Glass", 4.4f},
        {"Motion Tempo", -21.68f},
        {"Motion Stack", -18.7f},
        {"Motion Keys", 1.75f},
    };
    return levels;
}

} // namespace brenik_resources
