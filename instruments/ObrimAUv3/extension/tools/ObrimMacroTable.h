// The Obrim macro parameters: thirteen per part (sample, start, length, decay, pitch, pan,
// level, one shot, reverse, group, effect send, repeat, speed), then effect type, effect
// edits, master and pitch bend; and the macro values of a factory program's pads.
#pragma once

#include <vector>

#include "PadMacroTable.h"
#include "PadResourceWriter.h"

namespace obrim_resources {

inline constexpr int kPartSlots = 13;
inline constexpr int kFxType = 208, kFxEdit1 = 209, kFxEdit2 = 210, kMaster = 211, kPitchBend = 212;
// Length and decay run to 10000 ms on a fourth-power curve.
inline constexpr float kTimeRange = 10000.0f;

std::vector<velmar::sorvik::tools::pad::MacroRow> obrimMacroTable();

struct ObrimProgram {
    std::string name;
    std::vector<velmar::sorvik::tools::pad::PartPlan> parts; // 16
    int fxType = 0, fxEdit1 = 64, fxEdit2 = 64;
    int master = 110;
};
velmar::sorvik::tools::pad::PadProgram obrimProgram(const ObrimProgram& plan);

} // namespace obrim_resources
