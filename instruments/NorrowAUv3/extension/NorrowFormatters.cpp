#include "NorrowFormatters.h"

#include <cstdio>

namespace velmar::sorvik {

namespace {

std::string quarticMilliseconds(float x) {
    const float squared = x * x;
    const float t = squared * squared * 5000.0f;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f ms", double(t));
    return text;
}

} // namespace

std::string NorrowHoldFormatter::FormatValue(float value) const {
    return quarticMilliseconds(value);
}

std::string NorrowDecayFormatter::FormatValue(float value) const {
    return quarticMilliseconds(value);
}

} // namespace velmar::sorvik
