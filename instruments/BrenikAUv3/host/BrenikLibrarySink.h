// What the card library, the memory data and the SysEx import need of the engine host:
// the banks they read, and a place to store what they read from outside. Everything
// stored is checked first; what is stored between two commits is one change, which the
// host prepares off the render thread and applies in one short swap at Commit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/BrenikRecords.h"

// Global and controller settings carried by a dump; only the fields that are set are
// applied (each has been range-checked: a value out of range is left unset).
struct BrenikLibraryGlobals {
    std::optional<float> tuning;                 // Hz, 420 to 460
    std::optional<int> bendRange;                // 0 to 12
    std::optional<int> controllerA, controllerB; // 0 to 95
    std::optional<bool> programChangeFilter, aftertouchFilter, controllerFilter, tempoSync;
    std::optional<int> joystickXController, joystickYController; // 0 to 95
    std::optional<int> transpose; // -24 to 24; the host silences every voice after it
    std::optional<std::array<int32_t, 144>> tuningTable;
};

class BrenikLibrarySink {
public:
    virtual ~BrenikLibrarySink() = default;

    // Stores performance `index` (0..49) of bank `bank` (0..2); the host compresses it
    // and lists its name.
    virtual void StorePerformance(int bank, int index, const progbrenik& performance) = 0;
    // Stores patch `index` (0..34) of bank `bank` (0..2).
    virtual void StorePatch(int bank, int index, const tagPATCH_BRENIK& patch) = 0;
    // Stores wave sequence `index` (0..31) of bank `bank` (0..2).
    virtual void StoreWaveSequence(int bank, int index, const tagmvblockbrenik& block) = 0;
    virtual void StoreGlobals(const BrenikLibraryGlobals& globals) = 0;
    // Applies everything stored since the last commit.
    virtual void Commit() = 0;
    // Tells of outside data that was not stored (one line, also written to standard error).
    virtual void ReportRefused(const std::string& why) = 0;

    // Performance `index` of bank `bank` (0..3) as stored, decompressed into `out`; false
    // when it is out of range or does not decode.
    virtual bool ReadPerformance(int bank, int index, progbrenik& out) const = 0;
    // The stored patch or wave sequence of bank 0..3; null out of range.
    virtual const tagPATCH_BRENIK* Patch(int bank, int index) const = 0;
    virtual const tagmvblockbrenik* WaveSequence(int bank, int index) const = 0;
    // Multisample-list entry (wave - 32 of bank 3); null beyond the list.
    virtual const tagmvblockbrenik* Multisample(int entry) const = 0;
    // The tone generator's wave count: multisamples + 32.
    virtual int WaveCount() const = 0;
    // Runs the host's count and modulation passes over a block whose chain, loop links
    // and start link are set.
    virtual void UpdateWaveSeqTiming(tagmvblockbrenik& block) const = 0;
};
