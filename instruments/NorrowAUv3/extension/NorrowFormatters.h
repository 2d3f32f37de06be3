#pragma once

// The texts the Norrow and Zentor pads share: hold and decay as x^4 x 5000 ms (the curve of
// their setup manifests and envelope drawings, printed as "%.1f ms"), the tooltips of the
// rows every pad has, and the effect type's.

#include <string>

#include "plugin/ParameterFormatter.h"

namespace velmar::sorvik {

class NorrowHoldFormatter : public ParameterFormatter {
public:
    std::string FormatValue(float value) const override;
};

class NorrowDecayFormatter : public ParameterFormatter {
public:
    std::string FormatValue(float value) const override;
};

// The tooltip of a pad's row by its place among the pad's rows: 1 start, 2 hold, 3 decay,
// 4 pitch in cents, 6 pan, 7 group, 8 a switch; empty for the other places.
std::string padRowTooltip(unsigned long place, float value);
// The name of the effect type a normalised value picks.
std::string padEffectTypeTooltip(float value);

} // namespace velmar::sorvik
