// The Norrow macro parameters: nine per part (sample, start, hold, decay, pitch, level, pan,
// group, effect send), then effect type, effect edits, volume and pitch bend; and the
// macro values of a factory program's pads.
#pragma once

#include <vector>

#include "PadMacroTable.h"
#include "PadResourceWriter.h"

namespace norrow_resources {

inline constexpr int kPartSlots = 9;
inline constexpr int kFxType = 144, kFxEdit1 = 145, kFxEdit2 = 146, kVolume = 147, kPitchBend = 148;
// Hold and decay run to 5000 ms on a fourth-power curve.
inline constexpr float kTimeRange = 5000.0f;

std::vector<velmar::sorvik::tools::pad::MacroRow> norrowMacroTable();

struct NorrowProgram {
    std::string name;
    std::vector<velmar::sorvik::tools::pad::PartPlan> parts; // 16
    int fxType = 0, fxEdit1 = 64, fxEdit2 = 64;
    int volume = 110;
};
velmar::sorvik::tools::pad::PadProgram norrowProgram(const NorrowProgram& plan);

} // namespace norrow_resources
