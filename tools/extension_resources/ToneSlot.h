#pragma once

// The tone control of the PCM synthesizers, whose voices have no filter: the two-band
// equaliser in effect slot 1, where CC 74 turns its high shelf ("FX1 Edit2", flat at 64).

#include <vector>

#include "FamilyResources.h"

namespace velmar::sorvik::tools {

// The settings with the equaliser, flat, in slot 1: an empty slot 1 takes it, an effect in
// slot 1 moves to an empty slot 2, an equaliser in slot 2 comes to slot 1. With both slots
// holding other effects the settings stay as they are (CC 74 then turns slot 1's second
// edit). Slots a program leaves unset count as empty; the eight slot rows are appended.
std::vector<Setting> withToneSlot(std::vector<Setting> settings);

} // namespace velmar::sorvik::tools
