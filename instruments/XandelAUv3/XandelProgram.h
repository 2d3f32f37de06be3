// The drum machine's program image, the single store of every parameter value and, behind
// a version word, the instrument's 5,240-byte chunk: a header of master values, then 64
// part records of which the engine uses the first 20 (the rest stay zero).
#pragma once

#include <cstdint>
#include <cstring>

namespace velmar::sorvik::plugin::xandel {

struct Xandel_PartRecord {
    // The sample identifier; at an offset that is not a multiple of 8 in the image, so
    // it is kept as raw bytes.
    uint8_t sample[8];
    int32_t direction;
    float start;
    float end;
    int32_t length;
    int32_t mute;
    int32_t trigMode;
    int32_t noteRepeat;
    int32_t exAssign;
    int32_t transpose;
    int32_t tune;
    int32_t attack;
    int32_t hold;
    int32_t decay;
    int32_t sustain;
    int32_t release;
    int32_t level;
    int32_t panpot;
    int32_t send;

    uint64_t sampleId() const noexcept {
        uint64_t id;
        std::memcpy(&id, sample, sizeof id);
        return id;
    }
    void setSampleId(uint64_t id) noexcept { std::memcpy(sample, &id, sizeof id); }
};

struct Xandel_Program {
    static constexpr int kRecords = 64;

    int32_t masterLevel;
    int32_t ambientLevel;
    int32_t arpSwitch;
    int32_t arpMode;
    int32_t arpSpeed;
    int32_t bendRange;
    int32_t pitchBend;
    float eq[14];
    float compressor[6];
    float tubeGain;
    float driveLevel;
    Xandel_PartRecord parts[kRecords];
};

static_assert(sizeof(Xandel_PartRecord) == 80);
static_assert(offsetof(Xandel_Program, eq) == 28 && offsetof(Xandel_Program, compressor) == 84);
static_assert(offsetof(Xandel_Program, parts) == 116);
static_assert(sizeof(Xandel_Program) == 5236);

inline constexpr int32_t kXandelChunkVersion = 2;
inline constexpr size_t kXandelChunkSize = 4 + sizeof(Xandel_Program);

} // namespace velmar::sorvik::plugin::xandel
