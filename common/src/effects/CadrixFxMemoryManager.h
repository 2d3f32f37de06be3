#pragma once

// Owns exactly two memory blocks, each as large as the largest registered
// user's need, and hands them out alternately. An effect switch resets the
// incoming effect while the outgoing one still sounds, so the two always hold
// different blocks. All users are registered before any block is handed out.
//
// Made at once (every registration that raises the need reallocates), or on
// demand: an insert slot takes the memory from the process's reserve when it
// first applies a type that needs it. Until then the slot's first effect, the
// only user that sounds before, is handed a start block of its own size; when
// the memory comes, that block's contents move to the half the user would have
// been given, and the user with them, so every effect sees what it would have
// seen had the memory been there from the start.

#include "effects/CadrixFxMemoryAssigner.h"
#include "effects/EffectMemoryReserve.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxMemoryManager : public CadrixFxMemoryAssigner {
public:
    enum class Allocation { Immediate, OnDemand };

    explicit CadrixFxMemoryManager(Allocation allocation = Allocation::Immediate);
    ~CadrixFxMemoryManager() override;
    CadrixFxMemoryManager(const CadrixFxMemoryManager&) = delete;
    CadrixFxMemoryManager& operator=(const CadrixFxMemoryManager&) = delete;

    int16_t* allocMemoryBlock() noexcept override;
    int16_t* allocMemoryBlockFor(CadrixFxMemoryUser* user) noexcept override;
    void addMemoryUser(CadrixFxMemoryUser* user) override;

    // On demand, after the last registration (not on the render thread): picks the
    // reserve of this size, topping it up, and makes the start block of `startUser`
    // (a registered user, or null for none).
    void prepareMemory(CadrixFxMemoryUser* startUser);
    // On demand: true once the memory is there, taking the prepared one or a spare of the
    // reserve when it is not yet and moving the start block into it; false while there is
    // neither. Lock-free, never allocates.
    bool ensureMemory() noexcept;
    // On demand, off the render thread: makes the memory for the next ensureMemory.
    void prepareClaim() { claim_.prepare(); }
    // Whether `user` was registered here with a need of memory.
    bool needsMemory(const CadrixFxMemoryUser* user) const noexcept;

    uint64_t GetBlockSize() const noexcept { return blockSize_; }
    bool HasMemory() const noexcept { return memory_ != nullptr; }

private:
    Allocation allocation_;
    EffectMemoryClaim claim_;
    int16_t* memory_ = nullptr;
    int32_t toggle_ = 0;
    uint64_t blockSize_ = 0;
    // The registered users and their needs.
    std::vector<std::pair<const CadrixFxMemoryUser*, uint64_t>> users_;
    CadrixFxMemoryUser* startUser_ = nullptr;
    int16_t* startBlock_ = nullptr;
    uint64_t startWords_ = 0;
    int32_t startHalf_ = 0; // the half the start user was last due
};

} // namespace velmar::sorvik::plugin::cadrix::effects
