#pragma once

// One delay memory shared by all effects of a slot: two halves, each as large
// as the largest registered requirement, handed out alternately. A type change
// resets only the incoming effect, so it works in the half the outgoing one
// does not use.
//
// Made at once (every registration that raises the requirement reallocates), or
// on demand: an insert slot registers its effects first and takes its memory from
// the process's reserve only when a type that needs it is chosen.

#include <cstdint>

#include "effects/EffectMemoryReserve.h"

namespace velmar::VstXEffect {

class Q53710FxMemoryUser;

class Q53710FxMemoryManager {
public:
    enum class Allocation { Immediate, OnDemand };

    explicit Q53710FxMemoryManager(Allocation allocation = Allocation::Immediate) noexcept;
    virtual ~Q53710FxMemoryManager();
    Q53710FxMemoryManager(const Q53710FxMemoryManager&) = delete;
    Q53710FxMemoryManager& operator=(const Q53710FxMemoryManager&) = delete;

    // Stores this manager in the user; a larger requirement than any before
    // reallocates the memory to twice that size, all zero (on demand: only
    // records the requirement).
    void addMemoryUser(Q53710FxMemoryUser* user);
    // Flips the half selector and returns the start of that half (null with no memory).
    int16_t* takeHalf() noexcept;

    // On demand, after the last registration: picks the reserve of this size and tops
    // it up (not on the render thread).
    void prepareMemory();
    // On demand: true once the memory is there, taking the prepared one or a spare of the
    // reserve when it is not yet; false while there is neither. Lock-free, never allocates.
    bool ensureMemory() noexcept;
    // On demand, off the render thread: makes the memory for the next ensureMemory.
    void prepareClaim() { claim_.prepare(); }

    uint64_t getLargestSize() const noexcept { return largestSize_; }
    uint64_t getMemoryLength() const noexcept { return memory_ != nullptr ? 2 * largestSize_ : 0; }
    const int16_t* getMemory() const noexcept { return memory_; }

private:
    Allocation allocation_;
    velmar::sorvik::plugin::cadrix::effects::EffectMemoryClaim claim_;
    int16_t* memory_ = nullptr;
    uint64_t halfSelector_ = 0;
    uint64_t largestSize_ = 0;
};

} // namespace velmar::VstXEffect
