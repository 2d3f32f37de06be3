#pragma once

// Written by program-levels (tools/program_levels): each factory program's level trim,
// added to the program's own level, so the reference phrase sits at the reference loudness.

#include "ProgramLevels.h"

namespace hespa_resources {

inline const velmar::sorvik::tools::ProgramLevels& hespaProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
    };
    return levels;
}

} // namespace hespa_resources
