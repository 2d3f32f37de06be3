// The memory data "MVra": one of banks 0 to 2 in the bank image of the hardware
// instrument (old 181-byte performances, old 426-byte patches, the extended wave-sequence
// bank), written for a memory-card file. It is written only; reading it back is refused.
#pragma once

#include <cstddef>

#include "BrenikLibrarySink.h"

namespace velmar::brenik {

constexpr size_t kRamDataSize = 164'044;
constexpr size_t kRamDataHeaderSize = 16;
constexpr size_t kRamPerformanceOffset = 16;
constexpr size_t kRamPatchOffset = 9'066;
constexpr size_t kRamWaveSeqHeaderOffset = 23'976;
constexpr size_t kRamStepTableOffset = 24'520;
constexpr size_t kRamStepTableSlots = 256;
constexpr size_t kRamNameOffset = 163'784;
constexpr size_t kRamBankOffset = 164'040;

// Writes the memory data of `bank` into `destination` and returns kRamDataSize; returns 0
// and writes nothing when the bank is not 0..2, the destination is null or smaller than
// kRamDataSize, or a stored performance of the bank does not decode.
int GetRamData(const BrenikLibrarySink& banks, int bank, void* destination, int destinationSize);
// Memory data cannot be loaded: always 0, nothing changes.
int SetRamData(int bank, const void* data, unsigned long length);
// kRamDataSize when the first 16 of `size` bytes are exactly the memory-data header.
int CheckRamData(const void* data, size_t size);
constexpr int GetRamDataHeaderSize() {
    return int(kRamDataHeaderSize);
}

} // namespace velmar::brenik
