// The Xandel factory kits: Init, then eight styles of four kits each, every kit playing the
// generated takes through its own envelopes, tuning, direction, note repeat, exclusive
// groups, arpeggiator and master chain. Programs are macro values of xandelMacroTable().
#pragma once

#include <vector>

#include "PadResourceWriter.h"
#include "XandelMacroTable.h"

namespace xandel_resources {

using velmar::sorvik::tools::pad::PadProgram;

PadProgram xandelInitProgram(const std::vector<MacroRow>& table);
std::vector<PadProgram> xandelFactoryPrograms(const std::vector<MacroRow>& table);

} // namespace xandel_resources
