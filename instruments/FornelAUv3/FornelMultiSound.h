#pragma once

// The multisound tables of the Fornel tone generator: one descriptor per multisound
// (display name, file name, its run of zones) and the zone records that map keys onto
// the sample data of its file. The tables are generated at build time by
// tools/fornel_multisound_gen, which also writes the files they describe.

#include <cstdint>

namespace velmar::sorvik::plugin::fornel {

inline constexpr int kFornelMultiSoundCount = 63;
inline constexpr int kFornelZoneCount = 548;
// Multisound files are recorded at this rate.
inline constexpr int kFornelSampleRate = 48000;

struct FornelMultiSoundDesc {
    char name[32];     // 24 characters, blank-padded, then zero bytes
    char fileName[32]; // zero-terminated
    int32_t firstZone;
    int32_t zoneCount;
};
static_assert(sizeof(FornelMultiSoundDesc) == 72);

// One key zone; positions are sample indexes into the multisound's file.
struct FornelZone {
    int16_t pitchCorrection; // 1/128 semitone, raises the played pitch when positive
    uint8_t topKey;          // serves keys up to and including this one
    uint8_t rootKey;         // 128 or more: recorded pitch on every key
    int16_t fineTune;        // half cents
    int16_t loopPitch;       // pitch offset of the loop part, 1/256 semitone
    uint8_t flags;           // bit 5: one-shot
    int8_t levelCorrection;
    uint8_t melodic;         // 64 in melodic zones, 0 in drum zones
    uint8_t reserved[5];
    int32_t start;
    int32_t altStart;
    int32_t loopStart;
    int32_t end;
    int32_t reverseEnd;
    int32_t reverseStart;
};
static_assert(sizeof(FornelZone) == 40);

inline constexpr uint8_t kFornelZoneOneShot = 0x20;
inline constexpr uint8_t kFornelZoneLooped = 0x10;

extern const FornelMultiSoundDesc kFornelMultiSounds[kFornelMultiSoundCount];
extern const FornelZone kFornelZones[kFornelZoneCount];

// The folders below the factory sample directory that hold the files.
inline constexpr const char* kFornelSampleFolder = "Fornel";
inline constexpr const char* kFornelMultiSoundFolder = "MultiSound";

} // namespace velmar::sorvik::plugin::fornel
