// Every benchmark program replaces the global operator new with a counting one
// (AllocationCounter.cpp), so a benchmark can show that its steady state allocates nothing.
#pragma once

#include <cstdint>

// Heap allocations made by the program so far.
uint64_t benchAllocations() noexcept;
// Those made by the calling thread.
uint64_t benchThreadAllocations() noexcept;

// The most memory the process has held resident so far, in bytes.
double benchPeakResidentBytes() noexcept;
// Bytes of heap held through operator new now, and the most held since the last reset.
uint64_t benchHeldBytes() noexcept;
uint64_t benchPeakBytes() noexcept;
// Starts a new peak from what is held now.
void benchResetPeak() noexcept;
