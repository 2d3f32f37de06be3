/*
 * Maps a normalised value onto a curve or step and prints the result as text. The formatters keep
 * no state between calls.
 */
#include "XandelAUv3/XandelFormatters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plugin/CParameter.h"
#include "plugin/FloatParameterFormatter.h"

namespace velmar::sorvik {

namespace {

// The format has to match the value's type, hence the casts at the calls; text beyond 31
// characters is cut.
std::string print(const char* format, auto value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A value from outside the 0-1 range (or not a number) shows the nearest end.
float unit(float v) {
    // clamp would let a NaN through, and converting that to int is undefined.
    return std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
}

} // namespace

std::string XandelDecayFormatter::FormatValue(float v) const {
    const float x = unit(v);
    const float ms = 14940.0f * x * x * x + 60.0f;
    // At v = 0.5, ms is 14940 * 0.125 + 60 = 1927.5, shown as "1927 ms".
    return ms >= 100.0f ? print("%d ms", int(ms)) : print("%.1f ms", double(ms));
}

std::string XandelPanFormatter::FormatValue(float v) const {
    const int q = CParameter::QuantizeToInt(v, 127, 0);
    if (q == 63)
        return "Center";
    return q < 63 ? print("L%d", 63 - q) : print("R%d", q - 63);
}

std::string XandelCompRatioFormatter::FormatValue(float v) const {
    const float s = unit(v) * unit(v);
    FloatParameterFormatter ratio;
    ratio.resolutionNumerator = 1;
    ratio.resolutionDenominator = 10;
    // s passes 0.5 at v of about 0.71, where both ranges meet at 5.
    if (s <= 0.5f) {
        ratio.minNumerator = 1;
        ratio.maxNumerator = 5;
        return ratio.FormatValue(2.0f * s) + ":1";
    }
    ratio.minNumerator = 5;
    ratio.maxNumerator = 20;
    return ratio.FormatValue(2.0f * s - 1.0f) + ":1";
}

std::string XandelEQFreqFormatter::FormatValue(float v) const {
    const float x = unit(v);
    return print("%d Hz", int(x * x * 19980.0f + 20.0f));
}

} // namespace velmar::sorvik
