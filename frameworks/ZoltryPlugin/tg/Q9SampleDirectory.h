#pragma once

// The sample directories of the tone generator: for every bank slot its multisounds (each
// a run of key zones) and its drum samples, all addressing words of the shared sample
// data. The directories and the data file are made together by the data generator; a
// directory is installed once at start-up (the generated one, or a test's fixture).

#include <array>
#include <cstdint>
#include <vector>

namespace velmar::q9app {

#pragma pack(push, 1)
struct MultisoundHeader {
    int32_t firstZone; // index into the slot's zone table
    uint8_t reserved;
    uint8_t zoneCount;
    char name[12]; // space-padded, not terminated
    uint8_t reserved2[2];
};
static_assert(sizeof(MultisoundHeader) == 20);

struct MultisoundZone {
    uint8_t topKey; // serves keys up to and including this note
    uint8_t unused;
    int8_t tune;     // cents -99..99
    uint8_t rootKey; // bit 7: the zone does not follow the keyboard
    int8_t level;    // x 330 around 0x8000
    int8_t cutoff;
    int8_t decay; // x 330 around 0x8000
    uint8_t unused2;
    int32_t pitchOffset; // pitch units, subtracted
    int32_t start;       // word index
    uint32_t loop;       // bits 0..25 loop start, bit 26 loop on
    int32_t end;
};
static_assert(sizeof(MultisoundZone) == 24);

struct DrumSampleEntry {
    char name[12];
    int16_t unused;
    int16_t pitchOffset; // pitch units, subtracted
    int32_t start;
    uint32_t loop; // bits 0..25 loop start, bit 26 loop on
    int32_t end;
};
static_assert(sizeof(DrumSampleEntry) == 28);
#pragma pack(pop)

inline constexpr uint32_t kLoopStartMask = (1u << 26) - 1;
inline constexpr uint32_t kLoopOn = 1u << 26;

class Q9SampleDirectory {
public:
    static constexpr int kSlots = 42;
    static constexpr int kBestSlot = 39;
    static constexpr int kBestEntries = 24;
    // Slot 0 holds the internal tables (multisounds 0..189, drum samples 0..84); slot 1
    // plays internal entries 100..189 and 44..84.
    static constexpr int kInternalMultisounds = 190;
    static constexpr int kInternalDrums = 85;

    struct Slot {
        std::vector<MultisoundHeader> multisounds;
        std::vector<MultisoundZone> zones;
        std::vector<DrumSampleEntry> drums;
    };
    std::array<Slot, kSlots> slots;

    // Own table sizes by slot (0: the internal tables). Slot 26 has one multisound whose zone
    // count is fixed; slot 39 aliases multisounds of other slots.
    static constexpr int kOwnMultisoundCounts[kSlots] = {
        0, 0, 8, 17, 0, 20, 1, 14, 12, 27, 9, 16, 7, 12, 15, 24, 0, 18, 0, 0, 0,
        0, 0, 0, 0, 0, 1, 12, 0, 10, 9, 16, 14, 17, 24, 26, 8, 0, 0, 0, 0, 0};
    static constexpr int kOwnDrumCounts[kSlots] = {
        0, 0, 0, 0, 28, 0, 0, 0, 0, 12, 0, 8, 0, 0, 14, 20, 13, 9, 0, 0, 0,
        411, 0, 0, 0, 0, 19, 57, 13, 50, 40, 51, 99, 99, 36, 14, 48, 0, 0, 0, 0, 0};

    // How many multisounds and drum samples a slot has of its own (0: it plays the
    // internal tables).
    static constexpr int OwnMultisounds(int slot) noexcept {
        return slot >= 0 && slot < kSlots ? kOwnMultisoundCounts[slot] : 0;
    }
    static constexpr int OwnDrums(int slot) noexcept { return slot >= 0 && slot < kSlots ? kOwnDrumCounts[slot] : 0; }

    // Multisound n of a slot and its zones (count), or null when the slot has no such
    // entry in this directory.
    const MultisoundHeader* Multisound(int slot, int n, const MultisoundZone** zones, int* zoneCount) const noexcept;
    // Drum sample number (1-based) of a slot, clamped to the slot's count; null for 0 or
    // an entry this directory does not hold.
    const DrumSampleEntry* DrumSample(int slot, int number) const noexcept;

    // The directory the tone generators read: the factory one unless another is installed.
    static const Q9SampleDirectory& Installed() noexcept;
    // Installs a directory (kept by the caller for the process's lifetime); null restores
    // the factory one. Call while no tone generator renders.
    static void Install(const Q9SampleDirectory* directory) noexcept;
};

// The directories of the factory data file, made with it by the data generator.
const Q9SampleDirectory& FactorySampleDirectory();

} // namespace velmar::q9app
