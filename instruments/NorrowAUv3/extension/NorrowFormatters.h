#pragma once

// The hold and decay texts of the Norrow and Zentor pads: x^4 x 5000 ms, the curve of their
// setup manifests and envelope drawings, printed as "%.1f ms".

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

} // namespace velmar::sorvik
