#pragma once

// The VST program (fxp) and bank (fxb) files in their opaque-chunk form and the program
// chunk block they carry: the edit state of the all-data image with a header of its own.
// Headers big-endian, bodies little-endian.

#include <cstddef>
#include <cstdint>

#include "app/Q9AllData.h"

namespace velmar::q9app {

#pragma pack(push, 1)

// The program chunk block of a program file: code "fxp ", the edit state and a zero tail.
struct tagQ9FxpData {
    tagQ9ChunkHeader header;
    tagQ9EditState state;
    uint8_t reserved[559];
};
static_assert(offsetof(tagQ9FxpData, state) + offsetof(tagQ9EditState, curCombi) == 32211);
static_assert(offsetof(tagQ9FxpData, state) + offsetof(tagQ9EditState, mainOffset) == 32442);
static_assert(offsetof(tagQ9FxpData, reserved) == 33547);
static_assert(sizeof(tagQ9FxpData) == 34106);

#pragma pack(pop)

namespace q9data {

constexpr uint32_t FourCC(const char (&c)[5]) noexcept {
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}

constexpr uint32_t kCodeFxp = FourCC("fxp ");
constexpr uint32_t kFxpDataSize = sizeof(tagQ9FxpData);
constexpr size_t kFxpHeaderSize = 60;  // program file header
constexpr size_t kFxbHeaderSize = 160; // bank file header

// The first flat program index of each of the 42 bank slots.
extern const int32_t kSlotFirstIndex[42];

} // namespace q9data

} // namespace velmar::q9app
