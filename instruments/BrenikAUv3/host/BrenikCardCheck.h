// Checks of wave sequences, patches and performances that come from outside (card
// library, memory cards, SysEx) before the host stores them: a record that passes can be
// walked and indexed by the engine without leaving its arrays.
#pragma once

#include <string>

#include "engine/BrenikRecords.h"

namespace velmar::brenik {

// A wave-sequence block is sound when its chain starts at a slot 1..127 (or the block is
// empty), every next link in it is 0 or 1..127, it visits no slot twice and holds at most
// 127 steps, and its start, previous and loop links name slots 0..127 (loop links may
// also be 0xFFFF or 0xFFFE). On failure `why` says what is wrong.
bool CheckWaveSeqBlock(const tagmvblockbrenik& block, std::string* why = nullptr);
// Every oscillator's wave-sequence block of a patch.
bool CheckPatch(const tagPATCH_BRENIK& patch, std::string* why = nullptr);
// Every patch copy of a performance.
bool CheckPerformance(const progbrenik& performance, std::string* why = nullptr);

} // namespace velmar::brenik
