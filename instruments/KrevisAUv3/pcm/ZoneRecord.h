// The fixed records of a bank's parameter files: a multisample's 12-byte entry (name and
// link word) and a zone's 24-byte entry. Both are stored little-endian, headerless.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace velmar::pellux::PCM {

static_assert(std::endian::native == std::endian::little, "bank records are read in place");

struct MultisampleRecord {
    static constexpr size_t kSize = 12;
    char name[8] = {};
    // Bits 0-7: number of zone records; bits 16-31: index of the first one.
    uint32_t link = 0;

    uint32_t zoneCount() const { return link & 0xFFu; }
    uint32_t firstZone() const { return link >> 16; }
    // All eight bytes, trailing zero bytes included.
    std::string nameString() const { return std::string(name, 8); }
};
static_assert(sizeof(MultisampleRecord) == MultisampleRecord::kSize);

struct ZoneRecord {
    static constexpr size_t kSize = 24;
    uint8_t topKey = 0;
    uint8_t reserved1[3] = {};
    uint8_t rootKey = 0;
    uint8_t fineTune = 0; // hundredths of a semitone above the root key
    uint16_t level = 0;   // level = value / 65535
    uint32_t reserved8 = 0;
    // Byte offsets in the sample data file as stored; the storage rewrites them when it
    // loads the multisample (resident: buffer positions, streamed: sample positions).
    uint32_t start = 0;
    uint32_t loopStart = 0;
    uint32_t end = 0;
};
static_assert(sizeof(ZoneRecord) == ZoneRecord::kSize);

} // namespace velmar::pellux::PCM
