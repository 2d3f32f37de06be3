#pragma once

// Macro parameters of a generated setup manifest: what each one drives in the instrument
// (its flat parameters) and through which response curve, with the inverse that carries a
// program's instrument values into macro values.

#include <string>
#include <vector>

namespace velmar::sorvik::tools {

enum class Curve { Linear, Log, Quantized };

struct MacroTarget {
    int flat = 0; // the instrument's flat parameter index
    Curve curve = Curve::Linear;
    std::vector<float> table; // normalised instrument values, one per step (quantised curves)
    // The instrument values at macro 0 and at macro 1 (linear curves; `to` below `from` runs backwards).
    float from = 0.0f;
    float to = 1.0f;
};

struct MacroRow {
    std::string name;                 // at most 15 characters
    int steps = 0;                    // discrete values; 0 for a continuous control
    std::vector<std::string> texts;   // display texts, one per step (may be empty)
    std::vector<MacroTarget> targets; // the first one decides the value a program stores
};

// The macro value that makes the row's curves give the instrument values `values`
// (indexed by flat parameter), and the instrument value a macro value gives a target.
float macroValueFor(const MacroRow& row, const std::vector<float>& values);
float curveValue(const MacroTarget& target, float macro);

} // namespace velmar::sorvik::tools
