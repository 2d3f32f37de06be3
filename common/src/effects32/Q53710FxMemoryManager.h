#pragma once

// One delay memory shared by all effects of a slot: two halves, each as large
// as the largest registered requirement, handed out alternately. A type change
// resets only the incoming effect, so it works in the half the outgoing one
// does not use.

#include <cstdint>
#include <vector>

namespace velmar::VstXEffect {

class Q53710FxMemoryUser;

class Q53710FxMemoryManager {
public:
    Q53710FxMemoryManager();
    virtual ~Q53710FxMemoryManager();

    // Stores this manager in the user; a larger requirement than any before
    // reallocates the memory to twice that size, all zero.
    void addMemoryUser(Q53710FxMemoryUser* user);
    // Flips the half selector and returns the start of that half (null with no memory).
    int16_t* takeHalf() noexcept;

    uint64_t getLargestSize() const noexcept { return largestSize_; }
    uint64_t getMemoryLength() const noexcept { return memory_.size(); }
    const int16_t* getMemory() const noexcept { return memory_.data(); }

private:
    std::vector<int16_t> memory_;
    uint64_t halfSelector_ = 0;
    uint64_t largestSize_ = 0;
};

} // namespace velmar::VstXEffect
