#pragma once

// Text of the Wenlo harmonic-ratio knobs: "0.5" at the bottom step, then 1 to 24.

#include "plugin/ParameterFormatter.h"

namespace velmar::sorvik {

class WenloHarmonicsFormatter : public ParameterFormatter {
public:
    std::string FormatValue(float value) const override;
};

} // namespace velmar::sorvik
