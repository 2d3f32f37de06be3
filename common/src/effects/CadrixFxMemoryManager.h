#pragma once

// Owns exactly two memory blocks, each as large as the largest registered
// user's need, and hands them out alternately. An effect switch resets the
// incoming effect while the outgoing one still sounds, so the two always hold
// different blocks. All users are registered before any block is handed out.

#include "effects/CadrixFxMemoryAssigner.h"

#include <cstdint>
#include <vector>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxMemoryManager : public CadrixFxMemoryAssigner {
public:
    CadrixFxMemoryManager();
    ~CadrixFxMemoryManager() override;

    int16_t* allocMemoryBlock() noexcept override;
    void addMemoryUser(CadrixFxMemoryUser* user) override;

    uint64_t GetBlockSize() const noexcept { return blockSize_; }

private:
    std::vector<int16_t> memory_;
    int32_t toggle_ = 0;
    uint64_t blockSize_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
