#pragma once

// Owns exactly two memory blocks, each as large as the largest registered
// user's need, and hands them out alternately. An effect switch resets the
// incoming effect while the outgoing one still sounds, so the two always hold
// different blocks. All users are registered before any block is handed out.
//
// Made at once (every registration that raises the need reallocates), or on
// demand: an insert slot takes the memory from the process's reserve when it
// first applies a type that needs it. Until then one start block, as large as
// the slot's first effect needs, is handed to users that fit in it; the slot
// runs no other memory user before the memory is there.

#include "effects/CadrixFxMemoryAssigner.h"

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class EffectMemoryReserve;

class CadrixFxMemoryManager : public CadrixFxMemoryAssigner {
public:
    enum class Allocation { Immediate, OnDemand };

    explicit CadrixFxMemoryManager(Allocation allocation = Allocation::Immediate) noexcept;
    ~CadrixFxMemoryManager() override;
    CadrixFxMemoryManager(const CadrixFxMemoryManager&) = delete;
    CadrixFxMemoryManager& operator=(const CadrixFxMemoryManager&) = delete;

    int16_t* allocMemoryBlock() noexcept override;
    int16_t* allocMemoryBlockFor(uint64_t words) noexcept override;
    void addMemoryUser(CadrixFxMemoryUser* user) override;

    // On demand, after the last registration (not on the render thread): makes the
    // start block of `startWords` and picks the reserve of this size, topping it up.
    void prepareMemory(uint64_t startWords);
    // On demand: true once the memory is there, taking it from the reserve when it is
    // not yet; false while the reserve has none ready. Lock-free, never allocates.
    bool ensureMemory() noexcept;

    uint64_t GetBlockSize() const noexcept { return blockSize_; }
    bool HasMemory() const noexcept { return memory_ != nullptr; }

private:
    Allocation allocation_;
    EffectMemoryReserve* reserve_ = nullptr;
    int16_t* memory_ = nullptr;
    int16_t* startBlock_ = nullptr;
    uint64_t startWords_ = 0;
    int32_t toggle_ = 0;
    uint64_t blockSize_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
