// The files of a Feldane PCM bank, shared by the bank reader and the bank writer:
// "BankMetaData.img" (signature, version, eleven counts, two value arrays and five record
// arrays) and the sample files "Samples%02d.img". Every number is little-endian. The
// byte positions of the fields the engine reads are listed in docs/brenik-pcm-bank.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace Clarent::feldane {

constexpr char kMetaDataFileName[] = "BankMetaData.img";
constexpr char kSignature[8] = {'U', 'M', 'B', 'R', 'L', 'M', 'T', 'D'};
constexpr uint16_t kMinimumVersion = 3; // versions of 2 and less are refused
constexpr size_t kCountCount = 11;
constexpr size_t kHeaderSize = sizeof kSignature + 2 + 4 * kCountCount;
// Sample data of a block starts this far behind the block's offset in its file.
constexpr uint32_t kSampleDataLead = 8;

constexpr size_t kMultisampleRecordSize = 28;
constexpr size_t kZoneRecordSize = 23;
constexpr size_t kSampleRecordSize = 62;
constexpr size_t kRecord27Size = 27;
constexpr size_t kBlockRecordSize = 15;

// Block formats: bytes per sample 2, 1 and 3 (all two's complement, little-endian).
enum BlockFormat : uint8_t { kFormat16 = 2, kFormat24 = 7, kFormat8 = 8 };

// Order of the eleven counts in the header.
enum Count : size_t {
    kMultisampleCount,
    kZoneCount,
    kSampleCount,
    kRecord27Count,
    kBlockCount,
    kCountA,
    kCountB,
};

// "Samples%02d.img" of a file number.
inline std::string SampleFileName(int fileNumber) {
    char name[24];
    std::snprintf(name, sizeof name, "Samples%02d.img", fileNumber & 0xFF);
    return name;
}

inline uint16_t GetU16(const uint8_t* p) noexcept { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t GetU32(const uint8_t* p) noexcept {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void PutU16(uint8_t* p, uint16_t v) noexcept { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
inline void PutU32(uint8_t* p, uint32_t v) noexcept {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// A multisample: name (24 bytes, zero-padded), first zone, zone count.
struct MultisampleRecord {
    static constexpr size_t kName = 0, kNameSize = 24, kFirstZone = 24, kZoneCount = 26, kExtra = 27;
    uint8_t bytes[kMultisampleRecordSize] = {};

    // The name up to its first NUL, at most 24 characters.
    std::string Name() const { return std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), kNameSize)); }
    uint16_t FirstZone() const noexcept { return GetU16(bytes + kFirstZone); }
    uint8_t ZoneCount() const noexcept { return bytes[kZoneCount]; }
};

// A zone: the sample it plays and the keys it covers.
struct ZoneRecord {
    static constexpr size_t kSampleIndex = 0, kRootKey = 2, kFineTune = 3, kFixedPitch = 4, kTopKey = 8;
    uint8_t bytes[kZoneRecordSize] = {};

    uint16_t SampleIndex() const noexcept { return GetU16(bytes + kSampleIndex); }
    uint8_t RootKey() const noexcept { return bytes[kRootKey]; }
    int8_t FineTune() const noexcept { return int8_t(bytes[kFineTune]); } // cents
    bool FixedPitch() const noexcept { return bytes[kFixedPitch] != 0; }
    uint8_t TopKey() const noexcept { return bytes[kTopKey]; }
};

// A sample: eight start offsets, rate, tuning, loop points and flags. Positions are in
// samples from the start of the sample's block.
struct SampleRecord {
    static constexpr size_t kStartOffsets = 0, kStartOffsetCount = 8, kSampleRate = 32, kTuning = 36;
    static constexpr size_t kLoopStart = 44, kEnd = 48, kPlayLoopStart = 52, kPlayEnd = 56, kFlags = 61;
    static constexpr uint8_t kLoopFlag = 0x01, kGainFlag = 0x02;
    uint8_t bytes[kSampleRecordSize] = {};

    uint32_t StartOffset(int n) const noexcept { return GetU32(bytes + kStartOffsets + 4 * size_t(n & 7)); }
    uint32_t SampleRate() const noexcept { return GetU32(bytes + kSampleRate); }
    // Tuning in semitones (stored as signed cents).
    float Tuning() const noexcept { return float(int16_t(GetU16(bytes + kTuning))) / 100.0f; }
    uint32_t Value(size_t offset) const noexcept { return GetU32(bytes + offset); }
    // The loop the voices play: a copy of the stored loop when the file gives none.
    uint32_t PlayLoopStart() const noexcept { return Value(kPlayLoopStart); }
    uint32_t PlayEnd() const noexcept { return Value(kPlayEnd); }
    bool Loops() const noexcept { return bytes[kFlags] & kLoopFlag; }
    // Samples that were stored quiet play four times louder.
    bool Gain() const noexcept { return bytes[kFlags] & kGainFlag; }
};

// Where a block's samples are: file number, offset, count and format.
struct BlockRecord {
    static constexpr size_t kFileNumber = 0, kOffset = 2, kSampleCount = 6, kFormat = 10;
    uint8_t bytes[kBlockRecordSize] = {};

    uint8_t FileNumber() const noexcept { return bytes[kFileNumber]; }
    uint32_t Offset() const noexcept { return GetU32(bytes + kOffset); }
    uint32_t SampleCount() const noexcept { return GetU32(bytes + kSampleCount); }
    uint8_t Format() const noexcept { return bytes[kFormat]; }
    // Bytes per sample as the reader takes them: 3 for format 7, 1 for format 8, else 2.
    uint32_t BytesPerSample() const noexcept { return Format() == kFormat24 ? 3 : Format() == kFormat8 ? 1 : 2; }
};

struct Record27 {
    uint8_t bytes[kRecord27Size] = {};
};

} // namespace Clarent::feldane
