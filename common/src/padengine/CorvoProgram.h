// The pad engine's program image and its stored forms: the current record (version 2,
// 5,192 bytes after the version word) and the two older records it migrates from
// (version 1: 5,180 bytes, version 0: 4,924 bytes). All little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmar::sorvik::plugin::corvo {

struct Corvo_PartRecord {
    uint64_t sample = 0;
    int32_t direction = 0;
    float start = 0;
    float end = 0;
    int32_t length = 0;
    int32_t mute = 0;
    int32_t triggerMode = 0;
    uint8_t repeatType = 0;
    uint8_t repeatSwitchOff = 0;
    int32_t exclusiveGroup = 0;
    int32_t transpose = 0;
    int32_t tune = 0;
    int32_t attack = 0, hold = 0, decay = 0, sustain = 0, release = 0;
    int32_t level = 0;
    int32_t pan = 0;
    int32_t send = 0;

    // A pad of the default program: the whole sample, full level, centred.
    static Corvo_PartRecord initial() {
        Corvo_PartRecord r;
        r.end = 1.0f;
        r.length = 100;
        r.level = 127;
        r.pan = 64;
        return r;
    }
};

struct Corvo_EffectRecord {
    int32_t type = 0, edit1 = 0, edit2 = 0;
};

// The current record; also the engine's parameter store.
struct Corvo_Program {
    static constexpr uint32_t kVersion = 2;
    static constexpr size_t kRecordSize = 5192;
    static constexpr size_t kBlockSize = 5196;
    static constexpr int kSlots = 4;
    static constexpr int kParts = 64;

    int32_t masterLevel = 0;
    int32_t arpSwitch = 0, arpMode = 0, arpSpeed = 0;
    int32_t bendRange = 0, pitchBend = 0;
    std::array<Corvo_EffectRecord, kSlots> effects{};
    std::array<Corvo_PartRecord, kParts> parts{};

    // The block: version word then the record.
    std::vector<uint8_t> toBlock() const;
};

// Records of the older layouts, read only.
struct Corvo_Program_V1 {
    static constexpr size_t kBlockSize = 5184;
    int32_t masterLevel = 0, bendRange = 0;
    std::array<Corvo_EffectRecord, 4> effects{};
    std::array<Corvo_PartRecord, 64> parts{};
};

struct Corvo_Program_V0 {
    static constexpr size_t kBlockSize = 4928;
    int32_t masterLevel = 0, bendRange = 0;
    std::array<Corvo_EffectRecord, 4> effects{};
    std::array<Corvo_PartRecord, 64> parts{};
};

// Reads a block of the size and version word of one layout; false for anything else.
bool readProgramBlock(const void* data, unsigned long size, Corvo_Program& v2, Corvo_Program_V1& v1,
                      Corvo_Program_V0& v0, uint32_t& version);

} // namespace velmar::sorvik::plugin::corvo
