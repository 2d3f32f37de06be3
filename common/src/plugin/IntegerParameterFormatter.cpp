/*
 * Maps a normalised value to one of the evenly spaced integers starting at min and prints it.
 */
#include "plugin/IntegerParameterFormatter.h"

#include <cstdint>
#include <cstdio>

#include "plugin/CParameter.h"

namespace velmar::sorvik {

IntegerParameterFormatter::IntegerParameterFormatter(int min, int max, int step)
    : min(min), max(max), step(step < 1 ? 1 : step) {}

std::string IntegerParameterFormatter::FormatValue(float value) const {
    // step is a public field, so it may have changed since the constructor bounded it.
    const int unit = step < 1 ? 1 : step;
    // Counted in 64 bits because max - min can overflow int; min 0, max 10, step 3 gives 4 values,
    // the last being 9.
    int64_t steps = (int64_t(max) - int64_t(min)) / unit + 1;
    if (steps > INT32_MAX)
        steps = INT32_MAX;
    const int i = CParameter::QuantizeToInt(value, int(steps), 0);
    const int v = int(int64_t(min) + int64_t(unit) * i);
    char text[16];
    if (min >= 0 || v == 0)
        std::snprintf(text, sizeof(text), "%d", v);
    else
        std::snprintf(text, sizeof(text), "%+d", v);
    return text;
}

} // namespace velmar::sorvik
