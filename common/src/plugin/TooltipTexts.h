/*
 * Each helper builds a formatter for a single call and returns its text by value, so no formatter
 * state carries over between calls.
 */
#pragma once

// One-line value texts for tooltip providers, through the runtime's formatters.

#include <string>

#include "plugin/BinaryParameterFormatter.h"
#include "plugin/FloatParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace velmar::sorvik::tooltip {

// N is deduced from the array itself, so the count always matches the table; a plain pointer does
// not bind here.
template <size_t N> std::string tableText(const char* const (&texts)[N], float value)
{
    return TableParameterFormatter(texts, int(N)).FormatValue(value);
}

inline std::string integerText(int min, int max, float value)
{
    return IntegerParameterFormatter(min, max, 1).FormatValue(value);
}

// min..max shown with `divisor` steps per unit.
inline std::string floatText(int min, int max, int divisor, float value)
{
    // The limits count steps, not units: 0 to 100 with a divisor of 10 spans 0 to 10.
    FloatParameterFormatter f;
    f.minNumerator = min;
    f.maxNumerator = max;
    f.resolutionDenominator = divisor;
    return f.FormatValue(value);
}

inline std::string offOnText(float value) { return BinaryParameterFormatter("Off", "On").FormatValue(value); }

inline std::string binaryText(const char* off, const char* on, float value)
{
    return BinaryParameterFormatter(off, on).FormatValue(value);
}

} // namespace velmar::sorvik::tooltip
