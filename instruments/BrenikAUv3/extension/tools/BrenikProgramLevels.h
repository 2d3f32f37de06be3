#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Brenik`): each
// factory program's level trim in 1/127 steps of "RTM Master", added to the program's own
// master, so the reference phrase sits at the reference loudness. Empty until the
// instrument is calibrated.

#include "ProgramLevels.h"

namespace brenik_resources {

inline const velmar::sorvik::tools::ProgramLevels& brenikProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {};
    return levels;
}

} // namespace brenik_resources
