#pragma once

// Written by program-levels (tools/program_levels, `program-levels calibrate Vossel`): each
// factory program's level trim, added to the program's own level, so the reference
// phrase sits at the reference loudness. A third number is the program's band in dB
// when it is not 3; the comment above such a line says why. Comments are kept when the
// tool rewrites the table.

#include "ProgramLevels.h"

namespace vossel_resources {

inline const velmar::sorvik::tools::ProgramLevels& vosselProgramLevels() {
    static const velmar::sorvik::tools::ProgramLevels levels = {
    };
    return levels;
}

} // namespace vossel_resources
