/*
 * Packs and unpacks the three-way polarity of one envelope segment in a byte, with the on bits in
 * the low nibble and the sign bits in the high one.
 */
#include "Q9Records.h"

namespace velmar::q9app {

uint8_t SetPolarity(uint8_t byte, int segment, int value) noexcept {
    if (segment < 0 || segment > 3)
        return byte;
    const uint8_t on = uint8_t(1u << segment), sign = uint8_t(1u << (segment + 4));
    byte = uint8_t(byte & ~(on | sign));
    // Segment 1 with value 0 sets 0x22.
    if (value == 0)
        byte = uint8_t(byte | on | sign);
    else if (value == 2)
        byte = uint8_t(byte | on);
    return byte;
}

int GetPolarity(uint8_t byte, int segment) noexcept {
    if (segment < 0 || segment > 3)
        return 1;
    const bool on = byte & (1u << segment), sign = byte & (1u << (segment + 4));
    return !on ? 1 : (sign ? 0 : 2);
}

} // namespace velmar::q9app
