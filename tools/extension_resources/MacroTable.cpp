/*
 * Converts a macro position into an instrument value and back again. A row's first target decides
 * how the inverse works: a linear or log curve is solved from that target alone, while a quantised
 * one is searched step by step over the row's quantised targets.
 */
#include "MacroTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plugin/CParameter.h"

namespace velmar::sorvik::tools {

float curveValue(const MacroTarget& target, float macro) {
    switch (target.curve) {
    case Curve::Linear:
        return std::fma(target.to - target.from, macro, target.from);
    case Curve::Log: {
        const float d = macro - 1.0f;
        // This is 1 - (1 - macro)², so macro 0.5 gives 0.75; the inverse takes the root of 1 -
        // 0.75 and returns to 0.5.
        return std::fma(-1.0f, d * d, 1.0f);
    }
    case Curve::Quantized:
        if (target.table.empty())
            return 0.0f;
        return target.table[size_t(CParameter::QuantizeToInt(macro, int(target.table.size()), 0))];
    }
    return macro;
}

float macroValueFor(const MacroRow& row, const std::vector<float>& values) {
    const MacroTarget& first = row.targets.front();
    const float y = std::clamp(values[size_t(first.flat)], 0.0f, 1.0f);
    switch (first.curve) {
    case Curve::Linear:
        return first.to != first.from ? std::clamp((y - first.from) / (first.to - first.from), 0.0f, 1.0f) : 0.0f;
    case Curve::Log:
        return 1.0f - std::sqrt(1.0f - y);
    case Curve::Quantized:
        break;
    }
    // The step whose values lie nearest to every quantised target's value.
    const size_t n = first.table.size();
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t k = 0; k < n; ++k) {
        float distance = 0.0f;
        for (const MacroTarget& target : row.targets)
            if (target.curve == Curve::Quantized && k < target.table.size())
                distance += std::fabs(target.table[k] - values[size_t(target.flat)]);
        // The margin lets the earliest of equally near steps win, whatever the rounding in the
        // sums.
        if (distance < bestDistance - 1.0e-6f) {
            bestDistance = distance;
            best = k;
        }
    }
    // Steps spread evenly over 0..1: step 1 of 4 becomes 1/3.
    return n > 1 ? float(best) / float(n - 1) : 0.0f;
}

} // namespace velmar::sorvik::tools
