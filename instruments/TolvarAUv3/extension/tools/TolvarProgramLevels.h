#pragma once

// The factory programs' level bands for the program sweep (tools/program_levels). The
// resource generator balances every program's pad levels itself, so every trim is 0; a
// third number is the program's band in dB when it is not 3, the comment above it says why.

#include "ProgramLevels.h"

namespace tolvar_resources {

inline const velmar::sorvik::tools::ProgramLevels& tolvarProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
        // Its pad swells in over a third of a second, past the quarter-second notes the
        // generator balances on, so held it sits louder.
        {"Wide Pad Drift", 0.0f, 6},
        // Its hiss pad and the wide pad behind it swell the same way.
        {"Tape Hiss Pad", 0.0f, 6},
    };
    return levels;
}

} // namespace tolvar_resources
