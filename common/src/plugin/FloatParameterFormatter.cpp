/*
 * Turns a normalised position into decimal text. The value is first rounded to a whole count of
 * steps, and the digits are then split from that integer, which keeps float error out of them.
 * Settings it cannot show give an empty string.
 */
#include "plugin/FloatParameterFormatter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velmar::sorvik {

std::string FloatParameterFormatter::FormatValue(float x) const {
    const int r = resolutionDenominator;
    if (r <= 0 || minDenominator == 0 || maxDenominator == 0)
        return {};

    int k = 0;
    // k is the number of decimals, the smallest for which r divides 10^k: r 5 gives 1, 4 gives 2,
    // 8 gives 3.
    if (r * (10 / r) == 10)
        k = 1;
    else if (r * (100 / r) == 100)
        k = 2;
    else if (r * (1000 / r) == 1000)
        k = 3;
    else
        return {};

    const float lo = float(minNumerator) / float(minDenominator);
    const float hi = float(maxNumerator) / float(maxDenominator);
    const float value = std::fma(hi - lo, x, lo);
    const float scaled = std::round(value * float(r));
    // Keep d where negating it and formatting it stay defined.
    constexpr float kLimit = 2147483520.0f; // largest float below 2^31
    if (!std::isfinite(scaled))
        return {};
    const int d = int(scaled > kLimit ? kLimit : (scaled < -kLimit ? -kLimit : scaled));

    const int scale = (k == 1 ? 10 : k == 2 ? 100 : 1000) / r;
    const int whole = d / r;
    // With r 4 the scale is 25, so d = 7 gives whole 1 and part 75, shown as 1.75.
    const int part = (d % r) * scale;

    static const char* const kNegative[] = {"-%d.%01d", "-%d.%02d", "-%d.%03d"};
    static const char* const kSigned[] = {"+%d.%01d", "+%d.%02d", "+%d.%03d"};
    static const char* const kPlain[] = {"%d.%01d", "%d.%02d", "%d.%03d"};
    static const char* const kZero[] = {"0.0", "0.00", "0.000"};

    char text[16];
    // Testing whole alone would lose the sign of small negatives: d = -5 with r 100 has whole 0
    // and part -5, shown as -0.05.
    if (whole < 0 || part < 0)
        std::snprintf(text, sizeof(text), kNegative[k - 1], std::abs(whole), std::abs(part));
    else if (whole == 0 && part == 0)
        return kZero[k - 1];
    else
        std::snprintf(text, sizeof(text), minNumerator < 0 ? kSigned[k - 1] : kPlain[k - 1], whole, part);
    return text;
}

} // namespace velmar::sorvik
