#include "audiounit/ComponentDescription.h"

namespace au {

std::string fourCharString(FourCharCode code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = char((code >> (8 * (3 - i))) & 0xff);
    return text;
}

} // namespace au
