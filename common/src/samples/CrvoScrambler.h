// The byte scrambler of ".crvo" sample files: a substitution table indexed by the stored
// byte and a position key indexed by the byte's offset in the sample data (mod 256).
// A stored byte s at key position k reads as substitution[s] ^ key[k].
#pragma once

#include <array>
#include <cstdint>

namespace velmar::sorvik::plugin::corvo {

struct CrvoScrambler {
    static const std::array<uint8_t, 256>& substitution();
    static const std::array<uint8_t, 256>& positionKey();
    static uint8_t plain(uint8_t stored, uint32_t position) {
        return substitution()[stored] ^ positionKey()[position & 255u];
    }
};

} // namespace velmar::sorvik::plugin::corvo
