#pragma once

// The keyboard's macro parameters: the editor's indices 0..17 (voice assign, amp type, effect
// gain, EQ, envelope, both effect slots, master) and 40, 41, then a row for every host
// parameter of both timbres, the three slots and the levels.

#include <vector>

#include "MacroTable.h"

namespace krevis_resources {

// The nineteen effects the editor's pickers offer, as slot type ids.
inline constexpr int kPickerTypes[19] = {0, 36, 5, 6, 7, 11, 27, 12, 22, 18, 24, 25, 26, 28, 30, 31, 32, 33, 34};

std::vector<velmar::sorvik::tools::MacroRow> krevisMacroTable();

} // namespace krevis_resources
