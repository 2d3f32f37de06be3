#pragma once

// A factory program's level trim: what the calibration tool (tools/program_levels) found
// the program's own level parameter needs so the reference phrase sits at the suite's
// reference loudness. The trim is added to the level the program sets (in the
// instrument's display units of that parameter, clamped to its range); `band` is the
// distance in dB from the reference loudness the program may keep (3, or 6 for a program
// quiet or loud by character, which its table says why).

#include <string_view>
#include <vector>

namespace velmar::sorvik::tools {

struct ProgramLevel {
    const char* program = "";
    float trim = 0.0f;
    int band = 3;
};

using ProgramLevels = std::vector<ProgramLevel>;

// The trim of the named program; 0 when the table does not list it.
inline float levelTrim(const ProgramLevels& levels, std::string_view program) {
    for (const ProgramLevel& level : levels)
        if (program == level.program)
            return level.trim;
    return 0.0f;
}

} // namespace velmar::sorvik::tools
