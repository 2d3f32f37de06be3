/*
 * Formats normalised values by scaling, adding 0.5 and cutting to an integer, which rounds to the
 * nearest step for values from 0 upward.
 */
#include "PadPanelTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace velmar::sorvik::padtexts {

std::string intensityString(int n) {
    const char* sign = n < 0 ? "-" : n > 0 ? "+" : "";
    return sign + std::to_string(std::abs(n));
}

std::string float2PitchString(float x) {
    return intensityString(int(x * 4800.0f + 0.5f) - 2400);
}

std::string float2PanString(float x) {
    // Raising 0 to 1 keeps the range symmetric about the centre: 0.5 gives int(64.0) = 64, shown
    // as "0".
    const int a = std::max(std::min(int(x * 127.0f + 0.5f), 127), 1);
    return intensityString(a - 64);
}

std::string millisecString(float milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f ms", double(milliseconds));
    return text;
}

std::string send2NSString(float x) {
    return int(x + 0.5f) > 0 ? "On" : "Off";
}

std::string group2NSString(float x) {
    static const char* const kTexts[] = {"Off", "A", "B"};
    // The clamp keeps the index inside the array when x lies outside 0 to 1.
    return kTexts[std::clamp(int(2.0f * x + 0.5f), 0, 2)];
}

std::string reverse2NSString(float x) {
    return send2NSString(x);
}

std::string oneShot2NSString(float x) {
    return int(x + 0.5f) > 0 ? "One Shot" : "Gate";
}

std::string OneShotNSString(float x) {
    return int(x + 0.5f) < 1 ? "Gate" : "One-Shot";
}

std::string SpeedNSString(float x) {
    static const char* const kRates[] = {"1/1",  "1/2",  "1/2T",  "1/4",  "1/4T",  "1/8",
                                         "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"};
    // Twelve rates on eleven steps: 0.5 gives int(6.0) = 6, "1/8T".
    return kRates[std::clamp(int(11.0f * x + 0.5f), 0, 11)];
}

} // namespace velmar::sorvik::padtexts
