/*
 * Turns normalised parameter values into tooltip text. padRowTooltip picks a formatter by the
 * parameter's place within its part, with hold and decay sharing one quartic curve, and
 * padEffectTypeTooltip looks the effect's name up by index.
 */
#include "NorrowFormatters.h"

#include <cstdio>

#include "effects/SXCadrixFxLibrary.h"
#include "plugin/BinaryParameterFormatter.h"
#include "plugin/CParameter.h"
#include "plugin/FloatParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"
#include "plugin/TableParameterFormatter.h"

namespace velmar::sorvik {

namespace {

// The table's length is passed as a literal 3 in padRowTooltip, so a new entry must change both.
const char* const kGroups[] = {"Off", "A", "B"};

// 0.5 gives 0.0625 x 5000 = 312.5 ms. This is the curve of envelopeSeconds in the editor's drawing
// code, so changing one alone makes the tooltip disagree with the drawn envelope.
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

std::string padRowTooltip(unsigned long place, float value) {
    switch (place) {
    case 1: {
        FloatParameterFormatter start;
        start.maxNumerator = 100;
        start.resolutionDenominator = 10;
        return start.FormatValue(value);
    }
    case 2:
        return NorrowHoldFormatter().FormatValue(value);
    case 3:
        return NorrowDecayFormatter().FormatValue(value);
    case 4:
        // The same span of cents as pitchRatio uses for the envelope.
        return IntegerParameterFormatter(-2400, 2400, 1).FormatValue(value);
    case 6:
        return IntegerParameterFormatter(-63, 63, 1).FormatValue(value);
    case 7:
        return TableParameterFormatter(kGroups, 3).FormatValue(value);
    case 8:
        return BinaryParameterFormatter("Off", "On").FormatValue(value);
    // Places 0 and 5, the sample and the level, end here too and give an empty text.
    default:
        return {};
    }
}

std::string padEffectTypeTooltip(float value) {
    return SXCadrixFxLibrary::getEffectName(
        static_cast<unsigned long>(CParameter::QuantizeToInt(value, SXCadrixFxLibrary::numEffects(), 0)));
}

} // namespace velmar::sorvik
