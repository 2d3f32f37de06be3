#pragma once

// The VST program (fxp) and bank (fxb) files in their opaque-chunk form, the program
// chunk block they carry, and the edit state that block shares with the all-data image:
// the three edit buffers, the per-mode state records with their pages, and the offset and
// base-value records of the 17 parts. Headers big-endian, bodies little-endian.

#include <cstddef>
#include <cstdint>

#include "app/Q9AllData.h"

namespace velmar::q9app {

#pragma pack(push, 1)

// From the combination edit buffer to the base-value records, as both the all-data image
// and the program chunk block hold it.
struct tagQ9EditState {
    COMBI combiEdit;
    MULTI multiEdit;
    PROG_MODE progModeEdit;
    uint8_t curCombi[95];
    Q9MaskedWord combiPage;
    uint8_t curMulti[93];
    Q9MaskedWord multiPage;
    uint8_t curProgMode[19];
    Q9MaskedWord progModePage;
    int8_t mainOffset[17][25]; // combination parts 1..8, multi parts 1..8, program-mode part
    ProgOrgParam progOrg[17];
};
static_assert(sizeof(tagQ9EditState) == offsetof(tagQ9AllData, global) - offsetof(tagQ9AllData, combiEdit));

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

// The edit state inside an image.
inline tagQ9EditState& EditStateOf(tagQ9AllData& image) noexcept {
    return *reinterpret_cast<tagQ9EditState*>(&image.combiEdit);
}
inline const tagQ9EditState& EditStateOf(const tagQ9AllData& image) noexcept {
    return *reinterpret_cast<const tagQ9EditState*>(&image.combiEdit);
}

// The three pages of an edit state by its data version: the masked words, or the single
// bytes older data keep inside the state records.
void ReadPages(const tagQ9EditState& state, uint32_t version, uint32_t (&page)[3]) noexcept;

// A page word written from a state record's page field: only a page of 1..10 is stored,
// any other leaves the word as the buffer held it; the mask is always 0.
void WritePage(Q9MaskedWord& word, const uint8_t* field) noexcept;
// A stored page: the masked word, or for older data the single byte of the state record.
inline uint32_t ReadPage(const Q9MaskedWord& word, uint8_t oldByte, uint32_t version) noexcept {
    return version <= kVersionSinglePageBytes ? oldByte : Unmask(word);
}

// The first flat program index of each of the 42 bank slots.
extern const int32_t kSlotFirstIndex[42];

} // namespace q9data

} // namespace velmar::q9app
