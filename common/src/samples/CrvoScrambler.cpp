#include "samples/CrvoScrambler.h"

namespace velmar::sorvik::plugin::corvo {

// An odd multiplier makes the affine map a permutation of the byte values.
const std::array<uint8_t, 256>& CrvoScrambler::substitution() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i)
            t[i] = uint8_t((i * 167u + 53u) & 255u);
        return t;
    }();
    return table;
}

// A byte sequence of a 32-bit linear congruential generator (top byte of each state).
const std::array<uint8_t, 256>& CrvoScrambler::positionKey() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        uint32_t state = 0x5EEDC0DEu;
        for (auto& value : t) {
            state = state * 1664525u + 1013904223u;
            value = uint8_t(state >> 24);
        }
        return t;
    }();
    return table;
}

} // namespace velmar::sorvik::plugin::corvo
