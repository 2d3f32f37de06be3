/*
 * Prints a normalised time in milliseconds after raising it to the fourth power, so 0.5 reads
 * "625.0 ms".
 */
#include "ObrimTimeFormatter.h"

#include <cstdio>

namespace velmar::sorvik {

std::string ObrimTimeFormatter::FormatValue(float value) const {
    if (value >= 1.0f)
        return "10000 ms";
    const float squared = value * value;
    const float t = squared * squared * 10000.0f;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f ms", double(t));
    return text;
}

} // namespace velmar::sorvik
