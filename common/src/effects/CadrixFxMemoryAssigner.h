#pragma once

// Hands out the long delay memory that effects share: a memory user is
// registered once, then takes a fresh block from every Reset.

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxMemoryUser;

class CadrixFxMemoryAssigner {
public:
    // The block to use until the next call; called on the render thread.
    virtual int16_t* allocMemoryBlock() noexcept = 0;
    // The same, asked by `user` (an assigner may hand one user a block of its own while
    // its memory is not made).
    virtual int16_t* allocMemoryBlockFor(CadrixFxMemoryUser* user) noexcept {
        static_cast<void>(user);
        return allocMemoryBlock();
    }
    virtual ~CadrixFxMemoryAssigner();
    // Registers a user and grows the blocks to its need; only while building.
    virtual void addMemoryUser(CadrixFxMemoryUser* user) = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
