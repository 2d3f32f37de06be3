/*
 * Builds one macro row per processor parameter, choosing a selector, a continuous row or a stepped
 * row by the parameter's kind, and converts plain settings to normalised values through the same
 * parameter index.
 */
#include "VosselMacroTable.h"

#include <string>

#include "MacroRows.h"
#include "VosselParameters.h"

namespace vossel_resources {

using namespace velmar::sorvik::tools;
using namespace velmar::sorvik::tools::macro_rows;

namespace {

// Macro names keep 15 characters: the two 16-character pitch levels lose a space.
std::string macroName(const char* name) {
    std::string text = name;
    // Erasing the last space turns 16 characters into 15 without losing a letter; a name over 15
    // characters must contain a space, since erase at npos throws.
    if (text.size() > 15)
        text.erase(text.rfind(' '), 1);
    return text.substr(0, 15);
}

} // namespace

std::vector<MacroRow> vosselMacroTable() {
    std::vector<MacroRow> table;
    for (unsigned i = 0; i < Vossel::kNumParams; ++i) {
        const Vossel::ParamInfo& info = Vossel::getParamInfo(i);
        // Both ends count, so a range of 0 to 3 gives 4 steps.
        const int steps = int(info.maximum - info.minimum) + 1;
        const std::string name = macroName(info.name);
        if (info.kind == Vossel::kKindList) {
            // Each choice the generator plays, by its name.
            table.push_back(selector(name, allChoices(int(i), steps),
                                     std::vector<std::string>(info.choices, info.choices + steps)));
        } else if (info.kind == Vossel::kKindController) {
            table.push_back(row(name, linear(int(i)))); // continuous
        } else {
            table.push_back(row(name, linear(int(i)), steps));
        }
    }
    return table;
}

float vosselNormalised(const Setting& setting) {
    return Vossel::getNormalizedParamFromPlain(unsigned(setting.flat), setting.value);
}

} // namespace vossel_resources
