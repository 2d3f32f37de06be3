// What the card library, the memory data and the SysEx import need of the engine host:
// the banks they read, and a place to store what they read from outside. The readers
// decode their own formats into the engine's records and check them; every store checks
// the record again before it replaces anything (wave-sequence chains: links 1..127, at
// most 127 steps, no cycle; oscillator wave numbers and step waves within the banks;
// patch numbers and bank codes), prints one line on standard error and returns false for
// a record it refuses, and leaves the bank as it was. What is stored between two commits
// is one change; Commit tells the host it is complete.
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

    // Bank 0..3, performance 0..49: compresses the record into the store and lists its name.
    virtual bool StorePerformance(int bank, int index, const progbrenik& performance) = 0;
    // Bank 0..3, patch 0..34.
    virtual bool StorePatch(int bank, int index, const tagPATCH_BRENIK& patch) = 0;
    // Bank 0..3, wave sequence 0..31.
    virtual bool StoreWaveSequence(int bank, int index, const tagmvblockbrenik& sequence) = 0;
    // Replaces the performance being played (edit-buffer dumps); the same checks.
    virtual bool StoreEditPerformance(const progbrenik& performance) = 0;
    virtual void StoreGlobals(const BrenikLibraryGlobals& globals) = 0;
    // Everything stored since the last commit is complete.
    virtual void Commit() = 0;
    // Drops everything stored since the last commit (a load the host refused part of).
    virtual void Discard() = 0;
    // Tells of outside data that was not stored (the reader has printed its line to
    // standard error already).
    virtual void ReportRefused(const std::string& why) = 0;

    // Read side: false when the address is out of range or the stored block does not decode.
    virtual bool ReadPerformance(int bank, int index, progbrenik& out) const = 0;
    virtual bool ReadPatch(int bank, int index, tagPATCH_BRENIK& out) const = 0;
    virtual bool ReadWaveSequence(int bank, int index, tagmvblockbrenik& out) const = 0;
    // Multisample-list entry (wave - 32 of bank 3); null beyond the list.
    virtual const tagmvblockbrenik* Multisample(int entry) const = 0;
    // The tone generator's wave count: multisamples + 32.
    virtual int WaveCount() const = 0;
    // Runs the host's count and modulation passes over a block whose chain, loop links
    // and start link are set.
    virtual void UpdateWaveSeqTiming(tagmvblockbrenik& block) const = 0;
};
