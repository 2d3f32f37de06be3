#pragma once

// A test program that links testing/CountingAllocator.cpp has every form of the global
// new and delete replaced by malloc and free, and can count the allocations one thread
// makes: for render paths that must not allocate. It can also make one thread's nothrow
// allocations fail, for paths that must report a failed allocation.

namespace sorvik_test {

// Starts (clearing the count) or stops counting the calling thread's allocations.
void countAllocations(bool on) noexcept;
// Allocations counted since counting last started.
int countedAllocations() noexcept;
// Makes one heap allocation and frees it, through calls the optimiser keeps (a `new` whose
// result goes unused is removed at -O2 and above): for a test's check that counting works.
void allocateOnce();
// While on, every allocation of the nothrow forms on the calling thread answers null.
void failNothrowAllocations(bool on) noexcept;

} // namespace sorvik_test
