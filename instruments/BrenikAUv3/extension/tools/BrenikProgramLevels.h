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
        {"Clean Glass", 4.61f},
        {"Clean Keys", 23.3f},
        {"Clean Silver", 46.01f},
        {"Clean Velvet", -22.91f},
        {"Clean Crystal", -15.76f},
        {"Clean Warm", 57.07f},
        {"Crunch Grand", -8.99f},
        {"Crunch Pulse", -7.89f},
        {"Crunch Golden", -37.62f},
        {"Crunch Bright", -28.81f},
        {"Crunch Keys", -20.85f},
        {"Crunch Vector", -32.51f},
        {"Lead Deep", -32.44f},
        {"Lead Silver", 4.08f},
        {"Lead Metal", -9.66f},
        {"Lead Modern", -1.12f},
        {"Lead Drive", -20.29f},
        {"Lead Dorvath", -29.45f},
        {"Funk Wah", -26.44f},
        {"Funk Auto Wah", 13.87f},
        {"Funk Quack", -40.19f},
        {"Funk Pallex", -21.67f},
        {"Wash Dream", -5.87f},
        {"Wash Space", 21.29f},
        {"Wash Ocean", -30.39f},
        {"Wash Nebula", 19.85f},
        {"Wash Aurora", 11.91f},
        {"Wash Mist", 3.0f},
        {"Motion Split", -14.94f},
        {"Motion Layer", -30.43f},
        {"Motion Glass", -3.77f},
        {"Motion Tempo", -21.68f},
        {"Motion Stack", -21.54f},
        {"Motion Keys", -7.44f},
    };
    return levels;
}

} // namespace brenik_resources
