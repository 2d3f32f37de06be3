#pragma once

// The Hespa macro parameters: what each editor control (and each further program
// or effect parameter a musician edits) drives in the instrument, and through which
// response curve. Indexes 0..40 are the editor panel's bindings (21, 27 and 33 its patch
// routes); the rest reach every program and effect parameter the panel does not show,
// so that programs and host automation cover the whole instrument.

#include <string>
#include <vector>

namespace hespa_resources {

enum class Curve { Linear, Log, Quantized };

struct MacroTarget {
    int flat = 0; // the instrument's flat parameter index
    Curve curve = Curve::Linear;
    std::vector<float> table; // normalised instrument values, one per step (quantised curves)
};

struct MacroRow {
    std::string name;                 // at most 15 characters
    int steps = 0;                    // discrete values; 0 for a continuous control
    std::vector<std::string> texts;   // display texts, one per step (may be empty)
    std::vector<MacroTarget> targets; // the first one decides the value a program stores
};

// The table, given the names of the effect slot's types in menu order.
std::vector<MacroRow> hespaMacroTable(const std::vector<std::string>& effectNames);

// The macro value that makes the row's curves give the instrument values `values`
// (indexed by flat parameter), and the instrument value a macro value gives a target.
float macroValueFor(const MacroRow& row, const std::vector<float>& values);
float curveValue(const MacroTarget& target, float macro);

} // namespace hespa_resources
