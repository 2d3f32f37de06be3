#pragma once

// Second base of every effect: the delay-memory requirement and the block
// taken from the slot's memory manager at each reset.

#include <cstdint>

namespace velmar::VstXEffect {

class Q53710FxMemoryManager;

class Q53710FxMemoryUser {
public:
    virtual ~Q53710FxMemoryUser();
    // Number of 16-bit samples of delay memory needed; 0 for none.
    virtual uint64_t getMemorySize() = 0;

    void setMemoryManager(Q53710FxMemoryManager* manager) noexcept { manager_ = manager; }
    Q53710FxMemoryManager* getMemoryManager() const noexcept { return manager_; }
    // Flips the manager's half selector and returns that half; null while unregistered.
    int16_t* getMemoryBlock() noexcept;

private:
    Q53710FxMemoryManager* manager_ = nullptr;
};

} // namespace velmar::VstXEffect
