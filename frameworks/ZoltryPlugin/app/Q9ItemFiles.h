#pragma once

// The raw item blocks of one combination, multi or program being edited, each opened by
// the chunk header ("q9c ", "q9m ", "q9p "), stored uncompressed. Bodies little-endian.

#include <cstddef>
#include <cstdint>

#include "app/Q9AllData.h"
#include "app/Q9VstFiles.h"

namespace velmar::q9app {

#pragma pack(push, 1)

// The combination edit buffer, the combination-mode state record with its page and the
// offset and base-value records of combination parts 1..8.
struct tagQ9CombiItem {
    tagQ9ChunkHeader header;
    COMBI edit;
    uint8_t state[95]; // tagQ9CurCombiParam, bytes 0..94
    Q9MaskedWord page;
    int8_t mainOffset[8][25];
    ProgOrgParam progOrg[8];
    uint8_t reserved[64];
};
static_assert(offsetof(tagQ9CombiItem, page) == 15285);
static_assert(offsetof(tagQ9CombiItem, progOrg) == 15493);
static_assert(sizeof(tagQ9CombiItem) == 15877);

// The same for the multi and multi parts 1..8.
struct tagQ9MultiItem {
    tagQ9ChunkHeader header;
    MULTI edit;
    uint8_t state[93]; // tagQ9CurMultiParam, bytes 0..92
    Q9MaskedWord page;
    int8_t mainOffset[8][25];
    ProgOrgParam progOrg[8];
    uint8_t reserved[64];
};
static_assert(offsetof(tagQ9MultiItem, page) == 15258);
static_assert(offsetof(tagQ9MultiItem, progOrg) == 15466);
static_assert(sizeof(tagQ9MultiItem) == 15850);

// The current part's program with its two records, program number and bank.
struct tagQ9ProgItem {
    tagQ9ChunkHeader header;
    PROG prog;
    int8_t mainOffset[25];
    ProgOrgParam progOrg;
    uint8_t programNumber;
    uint8_t programBank;
    uint8_t reserved[62];
};
static_assert(offsetof(tagQ9ProgItem, programNumber) == 1966);
static_assert(sizeof(tagQ9ProgItem) == 2030);

#pragma pack(pop)

namespace q9data {

constexpr uint32_t kCodeCombiItem = FourCC("q9c ");
constexpr uint32_t kCodeMultiItem = FourCC("q9m ");
constexpr uint32_t kCodeProgItem = FourCC("q9p ");

} // namespace q9data

} // namespace velmar::q9app
