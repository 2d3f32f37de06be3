// The Ismer macro parameters: first the 34 the panel binds by tag (each part's knobs and
// switches, the three-way wave switch of part 1, the four-way modulation type of part 4,
// the four effect sends, the effect type and its two edits), then every other of the 92
// engine parameters, voice by voice, and the effect switch; last the kit's volume and
// expression. Every value of every parameter is reachable.
#pragma once

#include <vector>

#include "MacroTable.h"

namespace ismer_resources {

using velmar::sorvik::tools::MacroRow;

// The flat processor parameter of a voice parameter.
constexpr int flat(int voice, int index) {
    return 22 * voice + index;
}
inline constexpr int kFxTypeFlat = 88, kFxSwitchFlat = 89, kFxEdit1Flat = 90, kFxEdit2Flat = 91;
inline constexpr int kVolumeFlat = 92, kExpressionFlat = 93;
// The punch the factory kits give part 2's snares.
inline constexpr int kPunchOn = 96;
// The effect slot's type of each of the 26 types a user chooses from, in menu order.
extern const std::vector<int> kUserEffectSlots;

std::vector<MacroRow> ismerMacroTable();

} // namespace ismer_resources
