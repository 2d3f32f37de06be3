// The SysEx dump frame of the hardware wave-sequence synthesizer: F0 42 3n 28, a
// function code, a header of 5 to 7 bytes, nibble-encoded data (low nibble first), a
// 7-bit checksum of the nibble bytes and F7, the total size fixed by the function code.
// Recognition of single messages and of files holding several.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

enum kBrenikSysExType : int {
    kBrenikSysExNone = -1,
    kBrenikSysExAllData = 0,
    kBrenikSysExWaveSeqBank = 1,
    kBrenikSysExPatch = 2,
    kBrenikSysExPatchBank = 3,
    kBrenikSysExPerformance = 4,
    kBrenikSysExPerformanceBank = 5,
    kBrenikSysExGlobal = 6,
    kBrenikSysExController = 7,
    kBrenikSysExTuning = 9,
    kBrenikSysExMultiple = 16,
};

namespace velmar::brenik {

// One message of a buffer: its type, its offset in the buffer and its size.
using BrenikSysExRecord = std::tuple<kBrenikSysExType, unsigned int, unsigned int>;

struct BrenikSysExFormat {
    unsigned int size = 0;   // whole message
    unsigned int header = 0; // bytes before the data
    kBrenikSysExType type = kBrenikSysExNone;
    unsigned int dataBytes() const { return (size - header - 2) / 2; }
};

// The format of a function code, or one of type kBrenikSysExNone.
BrenikSysExFormat SysExFormat(uint8_t function);

// Checks the message at `message`, of which `remaining` bytes are there: header, function
// code, the whole fixed size within `remaining`, F7 at its end and the checksum before it.
// Its type, with its size in `size`; kBrenikSysExNone with size 0 otherwise.
kBrenikSysExType CheckSysExSize(const uint8_t* message, size_t remaining, unsigned int* size);

// Appends every valid message from the start of the buffer, one after the other, until one
// is not valid or the buffer ends. kBrenikSysExNone when the first is not valid, the
// first's type when it is the only one, kBrenikSysExMultiple when there are several.
int GetMvSysExType(const uint8_t* data, size_t size, std::vector<BrenikSysExRecord>& records);

// Decodes `count` bytes from the nibble pairs at `nibbles` into `destination`, when
// nibbles[2 * count + 1] is F7 and nibbles[2 * count] is the checksum of the 2 * count
// nibble bytes; false (nothing written) otherwise. The caller provides 2 * count + 2 bytes.
bool LoadSysExData(const uint8_t* nibbles, uint8_t* destination, unsigned int count);

// The checksum of nibble bytes: their sum, low seven bits.
uint8_t SysExChecksum(const uint8_t* nibbles, size_t count);

} // namespace velmar::brenik
