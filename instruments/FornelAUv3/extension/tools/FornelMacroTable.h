#pragma once

// The Fornel macro table: one macro parameter per instrument parameter, in the
// instrument's order (the editor binds them by index), with the instrument's value texts.

#include <functional>
#include <string>
#include <vector>

#include "FamilyResources.h"
#include "MacroTable.h"

namespace fornel_resources {

// `effectNames`: the effect slot's types in slot order.
std::vector<velmar::sorvik::tools::MacroRow> fornelMacroTable(const std::vector<std::string>& effectNames);
// A setting in the parameter's own units (row values; effect type, switch and edits as integers).
std::function<float(const velmar::sorvik::tools::Setting&)> fornelNormaliser(int effectTypes);

} // namespace fornel_resources
