#pragma once

// The 32-byte header of every whole data block, the all-data image (the engine's complete
// user state: user banks, edit buffers, per-mode state, offsets and base values, global
// block and mode) and its zlib codec. The header is big-endian, the body little-endian.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "app/Q9Records.h"

namespace velmar::q9app {

#pragma pack(push, 1)

struct tagQ9ChunkHeader {
    uint8_t code[4];
    uint8_t size[4];
    uint8_t version[4];
    uint8_t flags[4]; // bit 0: the body is zlib-compressed
    uint8_t fxId[4];
    uint8_t version2[4];
    uint8_t reserved[8];
};
static_assert(sizeof(tagQ9ChunkHeader) == 32);

// A masked 32-bit word of the body: the stored value XOR its mask (written 0).
struct Q9MaskedWord {
    uint8_t mask[4];
    uint8_t value[4];
};

// From the combination edit buffer to the base-value records: the three edit buffers, the
// per-mode state records with their pages and the offset and base-value records of the 17
// parts (combination parts 1..8, multi parts 1..8, the program-mode part), as the all-data
// image and the program chunk of a program file both hold them.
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
    int8_t mainOffset[17][25];
    ProgOrgParam progOrg[17];
};

struct tagQ9AllData {
    tagQ9ChunkHeader header;
    COMBI combi[4][50];
    PROG prog[4][50];
    DRUMKIT drumKit[40];
    tagQ9EditState edit;
    tagQ9GlobalParam global;
    uint8_t oldModeBytes[3]; // 0x00, 0x63, 0x00: mode and previous mode of version 6.1 data
    Q9MaskedWord mode;
    uint8_t oldMode[4];
    uint8_t reserved[51];
};
static_assert(offsetof(tagQ9AllData, combi) == 32);
static_assert(offsetof(tagQ9AllData, prog) == 3031632);
static_assert(offsetof(tagQ9AllData, drumKit) == 3405432);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, combiEdit) == 3472992);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, multiEdit) == 3488150);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, progModeEdit) == 3503283);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, curCombi) == 3505171);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, combiPage) == 3505266);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, curMulti) == 3505274);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, multiPage) == 3505367);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, curProgMode) == 3505375);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, progModePage) == 3505394);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, mainOffset) == 3505402);
static_assert(offsetof(tagQ9AllData, edit) + offsetof(tagQ9EditState, progOrg) == 3505827);
static_assert(offsetof(tagQ9AllData, global) == 3506507);
static_assert(offsetof(tagQ9AllData, oldModeBytes) == 3507002);
static_assert(offsetof(tagQ9AllData, mode) == 3507005);
static_assert(offsetof(tagQ9AllData, oldMode) == 3507013);
static_assert(offsetof(tagQ9AllData, reserved) == 3507017);
static_assert(sizeof(tagQ9AllData) == 3507068);

#pragma pack(pop)

namespace q9data {

constexpr uint32_t kAllDataSize = sizeof(tagQ9AllData);
constexpr uint32_t kAllDataBody = kAllDataSize - sizeof(tagQ9ChunkHeader);
constexpr uint32_t kAllDataSizeField = kAllDataSize - 8;
constexpr uint32_t kCodeAllData =
    uint32_t('q') << 24 | uint32_t('9') << 16 | uint32_t('a') << 8 | uint32_t(' ');
constexpr uint32_t kFxIdLegacy =
    uint32_t('V') << 24 | uint32_t('Q') << 16 | uint32_t('Q') << 8 | uint32_t('L');
constexpr uint32_t kVersionSingleModeBytes = 0x00060100; // at most: mode and previous mode as bytes
constexpr uint32_t kVersionSinglePageBytes = 0x000700FF; // at most: pages as bytes

inline uint32_t GetBE32(const uint8_t* p) noexcept {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline void PutBE32(uint8_t* p, uint32_t v) noexcept {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}
inline uint32_t GetLE32(const uint8_t* p) noexcept {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void PutLE32(uint8_t* p, uint32_t v) noexcept {
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}
inline uint32_t Unmask(const Q9MaskedWord& w) noexcept {
    return GetLE32(w.value) ^ GetLE32(w.mask);
}
inline void PutMasked(Q9MaskedWord& w, uint32_t v) noexcept {
    PutLE32(w.mask, 0);
    PutLE32(w.value, v);
}

void WriteHeader(tagQ9ChunkHeader& header, uint32_t code, uint32_t size, uint32_t version,
                 uint32_t fxId) noexcept;

// The global bytes an all-data restore takes over (tuning, transpose, scale and micro
// tuning, the kept tail); the output, editor, control-change and effect settings stay.
void RestoreGlobal(tagQ9GlobalParam& to, const tagQ9GlobalParam& from) noexcept;

// Whether an inflated image of this version holds what a saved state holds rather than a
// filled or random body: its masked words of that version written with a mask of 0, every
// name of the user banks and edit buffers in printable characters padded with NULs, and at
// least one of those names not empty.
bool PlausibleImage(const tagQ9AllData& image, uint32_t version) noexcept;

// Mode, previous mode and the three pages of an image by its version.
struct StoredModes {
    uint32_t mode, oldMode;
    uint32_t page[3];
};
StoredModes ReadModes(const tagQ9AllData& image, uint32_t version) noexcept;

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

} // namespace q9data

// The zlib codec of the all-data blob. Each host has its own, so two hosts saving at once
// never fail each other; a second call on the same codec while one runs fails at once.
class Q9AllDataCodec {
public:
    // The header of `image` followed by its deflated body, flags bit 0 set; false (the
    // output left empty) on a zlib error, a busy codec or an allocation that fails.
    bool Compress(const tagQ9AllData& image, size_t size, std::vector<uint8_t>& out);
    // Inflates a block whose body is exactly the image body into `dest`, header copied,
    // its size field made body + 24 and the compressed flag cleared; false for anything
    // shorter than a header, a zlib error, a body of any other length or a busy codec (the
    // body of `dest` may then hold part of the stream). With `trailing`, the bytes of the
    // block past the end of the compressed stream.
    bool Decompress(const uint8_t* block, size_t size, tagQ9AllData& dest, size_t* trailing = nullptr);

private:
    std::mutex m_Mutex;
};

} // namespace velmar::q9app
