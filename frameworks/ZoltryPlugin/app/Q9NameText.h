#pragma once

// Name fields as display text, and the remapping of best-bank multisound references
// (bank 39) back to the bank and number each of its 24 entries stands for.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Q9Records.h"

namespace velmar::q9app {

// The first N - 1 bytes of a name field; every byte below space as a signed byte
// (control characters and 0x80..0xFF) shows as a space.
template <size_t N> std::string fix_ascii(const void* field) {
    const auto* bytes = static_cast<const int8_t*>(field);
    std::string text(N - 1, ' ');
    for (size_t i = 0; i + 1 < N; ++i)
        if (bytes[i] >= 32)
            text[i] = char(bytes[i]);
    return text;
}

struct BestBankEntry {
    uint8_t bank;
    uint8_t number;
};
extern const BestBankEntry kBestBankMultisounds[24];

PROG* fix_vrc_prog(PROG* prog);
PROG* fix_vrc_combi(COMBI* combi);
PROG* fix_vrc_multi(MULTI* multi);

} // namespace velmar::q9app
