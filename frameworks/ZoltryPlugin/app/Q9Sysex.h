#pragma once

// System-exclusive dumps of the two hardware models: the header bytes, the 7-bit packing
// of their data, the forms each dump type comes in and the records they carry (only the
// bytes the converters read have names; see the converters for their meaning).

#include <cstddef>
#include <cstdint>

namespace velmar::q9app {

#pragma pack(push, 1)

struct Q9_PROG {
    uint8_t b[143];
};
struct Q9_COMBI {
    uint8_t b[124];
};
struct Q9_DRUMKIT {
    uint8_t entry[30][7];
};
struct Z7_DRUMKIT {
    uint8_t entry[60][7];
};
struct Q9_GLOBAL {
    uint8_t settings[21];
    Q9_DRUMKIT kit[4];
};
struct Z7_GLOBAL {
    uint8_t settings[21];
    Z7_DRUMKIT kit[4];
};
static_assert(sizeof(Q9_GLOBAL) == 861 && sizeof(Z7_GLOBAL) == 1701);

#pragma pack(pop)

// Where an importer finds its records: the global record (none when its size is 0), then
// the stream of combinations followed by programs.
struct Q9SyxLayout {
    size_t globalAt, globalSize;
    size_t recordsAt;
    int combis;
    size_t combiSize;
    int programs;
    size_t progSize;
    bool z7;
};

namespace q9sysex {

constexpr uint8_t kStart = 0xF0, kEnd = 0xF7, kMaker = 0x42;
constexpr uint8_t kModelQ9 = 0x19, kModelZ7 = 0x26;
constexpr size_t kMaxFileSize = 262144;

// Dump sizes of the records as the two models carry them.
constexpr size_t kQ9Prog = 143, kQ9Combi = 124, kQ9Global = 861;
constexpr size_t kZ7Prog = 160, kZ7Combi = 240, kZ7Global = 1701;

// Bytes that `count` data bytes take packed: a top-bit byte and up to seven data bytes a
// group.
constexpr size_t PackedSize(size_t count) noexcept {
    return count / 7 * 8 + (count % 7 ? 1 + count % 7 : 0);
}

// Unpacks `count` data bytes from `packed` (of `size` bytes, from `at` on) into `out`;
// false, nothing read past `size`, when the packed bytes end first.
bool Unpack(const uint8_t* packed, size_t size, size_t at, size_t count, uint8_t* out) noexcept;

} // namespace q9sysex

} // namespace velmar::q9app
