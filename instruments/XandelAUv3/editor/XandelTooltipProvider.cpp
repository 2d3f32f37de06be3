#include "XandelTooltipProvider.h"

#include "XandelAUv3/XandelFormatters.h"
#include "plugin/FloatParameterFormatter.h"
#include "plugin/IntegerParameterFormatter.h"

namespace {

using velmar::sorvik::FloatParameterFormatter;

// Two decimals over lo .. hi, with the unit after the number.
std::string fixedPoint(float value, int lo, int hi, const char* unit = "") {
    FloatParameterFormatter formatter;
    formatter.minNumerator = lo;
    formatter.maxNumerator = hi;
    return formatter.FormatValue(value) + unit;
}

} // namespace

std::string XandelTooltipProvider::getTooltip(unsigned long index) {
    const float value = getParameter(index);
    if (index < 80) {
        // The remainder is the offset within a pad: index 18 is 2 * 8 + 2, the tune of the third
        // pad, shown over -4 to 4.
        switch (index % 8) {
        case 2:
            return fixedPoint(value, -4, 4);
        case 3:
            return velmar::sorvik::XandelDecayFormatter().FormatValue(value);
        case 4:
            return velmar::sorvik::XandelPanFormatter().FormatValue(value);
        default:
            break;
        }
    } else {
        switch (index) {
        case 80:
            return fixedPoint(value, -60, 0, " dB");
        case 81:
            return velmar::sorvik::XandelCompRatioFormatter().FormatValue(value);
        case 82:
            return fixedPoint(value, -18, 18, " dB");
        case 84:
        case 85:
        case 86:
            return velmar::sorvik::XandelEQFreqFormatter().FormatValue(value);
        case 87:
        case 88:
        case 89:
            return fixedPoint(value, -12, 12, " dB");
        default:
            break;
        }
    }
    // Reached by each index without a case above, such as offsets 5 to 7 of a pad and 83, 90 and
    // 91.
    return velmar::sorvik::IntegerParameterFormatter(0, 127, 1).FormatValue(value);
}
