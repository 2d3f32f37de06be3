#include "audiounit/ComponentDescription.h"

#include <algorithm>
#include <cstdio>

namespace au {

std::string fourCharString(FourCharCode code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = char((code >> (8 * (3 - i))) & 0xff);
    return text;
}

std::string fourCharDisplay(FourCharCode code) {
    const std::string text = fourCharString(code);
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
        return "'" + text + "'";
    char hex[11];
    std::snprintf(hex, sizeof hex, "0x%08X", unsigned(code));
    return hex;
}

} // namespace au
