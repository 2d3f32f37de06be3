// What the card-library and SysEx readers store into, and what they read from: the host's
// banks of performances, patches and wave sequences. The readers decode their own formats
// into the engine's records; every store checks the record before it replaces anything
// (wave-sequence chains: links 1..127, at most 127 steps, no cycle; oscillator wave numbers
// and step waves within the banks; patch numbers and bank codes), prints one line on
// standard error and returns false for a record it refuses, and leaves the bank as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/BrenikRecords.h"

class BrenikLibrarySink {
public:
    virtual ~BrenikLibrarySink() = default;

    // Bank 0..3, performance 0..49: compresses the record into the store and lists its name.
    virtual bool StorePerformance(int bank, int index, const progbrenik& performance) = 0;
    // Bank 0..3, patch 0..34.
    virtual bool StorePatch(int bank, int index, const tagPATCH_BRENIK& patch) = 0;
    // Bank 0..3, wave sequence 0..31.
    virtual bool StoreWaveSequence(int bank, int index, const tagmvblockbrenik& sequence) = 0;
    // Replaces the performance being played (SysEx edit-buffer dumps); the same checks.
    virtual bool StoreEditPerformance(const progbrenik& performance) = 0;

    // Read side, for the writers of memory data: false when the address is out of range
    // or the stored block does not decode.
    virtual bool ReadPerformance(int bank, int index, progbrenik& out) const = 0;
    virtual bool ReadPatch(int bank, int index, tagPATCH_BRENIK& out) const = 0;
    virtual bool ReadWaveSequence(int bank, int index, tagmvblockbrenik& out) const = 0;
};

// The card-library, memory-data and SysEx formats, provided by their readers; the host
// calls them through this interface and has none of its own when none is given.
class BrenikLibraryFormats {
public:
    virtual ~BrenikLibraryFormats() = default;

    // "Factory.cards" at path into banks 0..2; silent on a missing or short file.
    virtual void LoadLibrary(const std::string& path, BrenikLibrarySink& sink) = 0;
    // "MVra" memory data of bank 0..2 into destination: the bytes written, 0 when it writes
    // nothing (bank out of range, destination too small). A null destination asks for the
    // size a destination needs, which is answered without writing.
    virtual int GetRamData(int bank, void* destination, int size, const BrenikLibrarySink& source) = 0;
    virtual int CheckRamData(const void* header) const = 0;
    virtual int GetRamDataHeaderSize() const = 0;
    virtual bool SetRamData(int bank, const void* data, unsigned long size, BrenikLibrarySink& sink) = 0;
    // SysEx: the message type of a file's contents (-1 when not recognised), and the
    // import of all its messages in type order (requestedType -1: any type); false when
    // the contents are refused, after importing the messages before a bad one.
    virtual int GetMvSysExType(const uint8_t* data, size_t length) const = 0;
    virtual bool ImportSysExFile(const uint8_t* data, size_t length, int requestedType, int bank, int number,
                                 BrenikLibrarySink& sink) = 0;
};
