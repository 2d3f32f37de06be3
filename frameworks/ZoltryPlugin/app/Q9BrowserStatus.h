#pragma once

// What a browser layer of the editor shows: the category and character filters, the kind
// of data it lists and the item in view. The valid mask says which fields a status gives.

#include <cstdint>

namespace velmar::q9app {

struct tagQ9BrowserStatus {
    // Bits of the valid mask: 0 category, 1 character, 2 data type, 3 second type byte,
    // 4 bank, 5 number, 6 the reserved word (never copied), 7 card flag.
    uint32_t validMask;
    uint32_t category;
    uint32_t character;
    uint8_t dataType; // layer 0: 1 programs; 2 multisounds, 3 drum sounds
    uint8_t subType;
    int32_t bank;
    int32_t number;
    int32_t reserved;
    int32_t card; // 1 when the bank is a card slot (above 25)
};

} // namespace velmar::q9app
