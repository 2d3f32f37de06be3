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
        {"Init Program", 73.35f},
        {"Clean Glass", 0.0f},
        {"Clean Keys", 70.48f},
        // Quiet by character: its level parameter is at its highest.
        {"Clean Silver", 130.0f, 6},
        {"Clean Velvet", -27.64f},
        {"Clean Crystal", 16.21f},
        {"Clean Warm", 82.68f},
        {"Crunch Grand", -4.53f},
        {"Crunch Pulse", 62.95f},
        {"Crunch Golden", -37.88f},
        {"Crunch Bright", -26.21f},
        {"Crunch Keys", -20.85f},
        {"Crunch Vector", 3.89f},
        {"Lead Deep", 11.19f},
        // Quiet by character: its level parameter is at its highest.
        {"Lead Silver", 0.0f, 6},
        // Quiet by character: its level parameter is at its highest.
        {"Lead Metal", 0.0f, 6},
        // Quiet by character: its level parameter is at its highest.
        {"Lead Modern", 0.0f, 6},
        {"Lead Drive", 34.82f},
        {"Lead Dorvath", -31.99f},
        {"Funk Wah", -38.58f},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Funk Auto Wah", 0.0f, 6},
        {"Funk Quack", -37.45f},
        {"Funk Pallex", -42.83f},
        {"Wash Dream", 76.72f},
        // Quiet by character: its level parameter is at its highest.
        {"Wash Space", 130.0f, 6},
        {"Wash Ocean", 54.97f},
        {"Wash Nebula", 15.42f},
        // Quiet by character: its level parameter is at its highest.
        {"Wash Aurora", 130.0f, 6},
        // Quiet for headroom: at the reference loudness its dense chord would pass full scale.
        {"Wash Mist", 72.66f, 6},
        {"Motion Split", 41.35f},
        {"Motion Layer", 72.97f},
        {"Motion Glass", 81.35f},
        {"Motion Tempo", 40.08f},
        {"Motion Stack", -21.54f},
        // Quiet by character: its level parameter is at its highest.
        {"Motion Keys", 0.0f, 6},
    };
    return levels;
}

} // namespace brenik_resources
