/*
 * Copies both words at construction and picks one per call; NaN fails the comparison and gives the
 * off text.
 */
#include "plugin/BinaryParameterFormatter.h"

namespace velmar::sorvik {

BinaryParameterFormatter::BinaryParameterFormatter(const std::string& offText, const std::string& onText)
    : offText(offText), onText(onText) {}

std::string BinaryParameterFormatter::FormatValue(float value) const {
    return value >= 0.5f ? onText : offText;
}

} // namespace velmar::sorvik
