// The Zentor macro parameters: twelve per pad for twelve pads (sample, start, hold, decay,
// pitch, level, pan, group, reverse, repeat rate, trigger mode, effect send), then effect
// type, effect edits, master and pitch bend; and the macro values of a factory program.
#pragma once

#include <vector>

#include "PadMacroTable.h"
#include "PadResourceWriter.h"

namespace zentor_resources {

inline constexpr int kPads = 12, kPadSlots = 12;
inline constexpr int kFxType = 144, kFxEdit1 = 145, kFxEdit2 = 146, kMaster = 147, kPitchBend = 148;
// Hold and decay run to 5000 ms on a fourth-power curve.
inline constexpr float kTimeRange = 5000.0f;

std::vector<velmar::sorvik::tools::pad::MacroRow> zentorMacroTable();

struct ZentorProgram {
    std::string name;
    std::vector<velmar::sorvik::tools::pad::PartPlan> pads; // 12; repeat 1..12 (0 counts as 1/1)
    int fxType = 0, fxEdit1 = 64, fxEdit2 = 64;
    int master = 110;
};
velmar::sorvik::tools::pad::PadProgram zentorProgram(const ZentorProgram& plan);

} // namespace zentor_resources
