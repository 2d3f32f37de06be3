#pragma once

// The small builders the extensions' macro tables are written with: targets on a linear or
// log curve, quantised selectors over an instrument's choices, and rows of targets.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "MacroTable.h"

namespace velmar::sorvik::tools::macro_rows {

inline MacroTarget linear(int flat) {
    return {flat, Curve::Linear, {}};
}

inline MacroTarget logCurved(int flat) {
    return {flat, Curve::Log, {}};
}

// A selector whose step k sends the instrument's choice picks[k] of `count`.
inline MacroTarget choices(int flat, int count, std::initializer_list<int> picks) {
    MacroTarget t{flat, Curve::Quantized, {}};
    for (int k : picks)
        t.table.push_back(count > 1 ? float(k) / float(count - 1) : 0.0f);
    return t;
}

// A selector over every choice of the instrument's list.
inline MacroTarget allChoices(int flat, int count) {
    MacroTarget t{flat, Curve::Quantized, {}};
    for (int k = 0; k < count; ++k)
        t.table.push_back(count > 1 ? float(k) / float(count - 1) : 0.0f);
    return t;
}

// A target that holds one choice whatever the step (a patch route's fixed source).
inline MacroTarget fixed(int flat, int count, int pick, int steps) {
    MacroTarget t{flat, Curve::Quantized, {}};
    t.table.assign(size_t(steps), float(pick) / float(count - 1));
    return t;
}

inline MacroRow row(std::string name, std::vector<MacroTarget> targets, int steps = 0,
                    std::vector<std::string> texts = {}) {
    return {std::move(name), steps, std::move(texts), std::move(targets)};
}

// A row of one target (the same row as the list form with that target alone).
inline MacroRow row(std::string name, MacroTarget target, int steps = 0) {
    return {std::move(name), steps, {}, {std::move(target)}};
}

// A row of one quantised target, a step per entry of its table.
inline MacroRow selector(std::string name, MacroTarget target, std::vector<std::string> texts) {
    const int steps = int(target.table.size());
    return {std::move(name), steps, std::move(texts), {std::move(target)}};
}

inline const std::vector<std::string> kOffOn = {"Off", "On"};

} // namespace velmar::sorvik::tools::macro_rows
