#pragma once

// Shows a whole number from min to max in steps of step; ranges that start
// below zero show an explicit sign ("+12", "-12", "0").

#include "plugin/ParameterFormatter.h"

namespace velmar::sorvik {

class IntegerParameterFormatter : public ParameterFormatter {
public:
    // A step below 1 counts as 1.
    IntegerParameterFormatter(int min, int max, int step);

    std::string FormatValue(float value) const override;

    int min = 0;
    int max = 0;
    int step = 1;
};

} // namespace velmar::sorvik
