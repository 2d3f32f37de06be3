#pragma once

// The Palvio macro parameters: what each editor control (and each further program
// or effect parameter a musician edits) drives in the instrument, and through which
// response curve. Indexes 0..51 are the editor panel's bindings; the rest reach the
// program parameters the panel does not show, so that programs and host automation
// cover the whole instrument.

#include <string>
#include <vector>

namespace palvio_resources {

enum class Curve { Linear, Log, Quantized };

struct MacroTarget {
    int flat = 0; // the instrument's flat parameter index
    Curve curve = Curve::Linear;
    std::vector<float> table; // normalised instrument values, one per step (quantised curves)
};

struct MacroRow {
    std::string name;        // at most 15 characters
    int steps = 0;           // discrete values; 0 for a continuous control
    std::vector<std::string> texts; // display texts, one per step (may be empty)
    std::vector<MacroTarget> targets; // the first one decides the value a program stores
};

// The table, given the number of multisounds in the bundle.
std::vector<MacroRow> palvioMacroTable(int multisoundCount);

// The macro value that makes the row's curves give the instrument values `values`
// (indexed by flat parameter), and the instrument value a macro value gives a target.
float macroValueFor(const MacroRow& row, const std::vector<float>& values);
float curveValue(const MacroTarget& target, float macro);

} // namespace palvio_resources
