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
        {"Init Program", 9.37f},
        {"Clean Glass", -32.36f},
        {"Clean Keys", 4.53f},
        {"Clean Silver", 84.0f},
        {"Clean Velvet", -64.45f},
        {"Clean Crystal", -25.23f},
        {"Clean Warm", 16.17f},
        {"Crunch Grand", -62.07f},
        {"Crunch Pulse", 0.0f},
        {"Crunch Golden", -86.35f},
        {"Crunch Bright", -72.6f},
        {"Crunch Keys", -67.97f},
        {"Crunch Vector", -58.31f},
        {"Lead Deep", -67.27f},
        {"Lead Silver", 0.0f},
        {"Lead Metal", 0.0f},
        {"Lead Modern", 0.0f},
        {"Lead Drive", -83.24f},
        {"Lead Dorvath", -88.26f},
        {"Funk Wah", -62.07f},
        {"Funk Auto Wah", 84.0f},
        {"Funk Quack", -77.48f},
        {"Funk Pallex", -110.32f},
        {"Wash Dream", 16.45f},
        {"Wash Space", 76.19f},
        {"Wash Ocean", 0.0f},
        {"Wash Nebula", -25.06f},
        {"Wash Aurora", 84.0f},
        {"Wash Mist", 8.07f},
        {"Motion Split", -83.39f},
        {"Motion Layer", 11.75f},
        {"Motion Glass", 17.02f},
        {"Motion Tempo", -40.31f},
        {"Motion Stack", -85.08f},
        {"Motion Keys", 130.0f},
    };
    return levels;
}

} // namespace brenik_resources
