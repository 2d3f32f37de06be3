#pragma once

// Shows a fixed-point number between two fractions, in steps of
// 1 / resolutionDenominator with one, two or three decimals. Ranges whose
// minimum is negative show an explicit sign. The creator sets the fields.

#include "plugin/ParameterFormatter.h"

namespace velmar::sorvik {

class FloatParameterFormatter : public ParameterFormatter {
public:
    // Empty when the resolution divides none of 10, 100 and 1000.
    std::string FormatValue(float value) const override;

    int minNumerator = 0;
    int minDenominator = 1; // minNumerator / minDenominator is shown at 0
    int maxNumerator = 1;
    int maxDenominator = 1; // maxNumerator / maxDenominator is shown at 1
    int resolutionNumerator = 1;
    int resolutionDenominator = 100;
};

} // namespace velmar::sorvik
