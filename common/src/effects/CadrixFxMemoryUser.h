#pragma once

// Second base of the effects that need long delay memory (delays, reverbs,
// grain shifter). The assigner is set when the user is registered.

#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxMemoryAssigner;

class CadrixFxMemoryUser {
public:
    virtual ~CadrixFxMemoryUser();
    // Number of 16-bit words needed in one block (a stereo line: twice its length).
    virtual uint64_t GetMemorySize() const = 0;

    // `words`: the need the assigner registered, kept so that it is not asked again.
    void SetMemoryAssigner(CadrixFxMemoryAssigner* assigner, uint64_t words = 0) noexcept {
        assigner_ = assigner;
        registeredWords_ = words;
    }
    CadrixFxMemoryAssigner* GetMemoryAssigner() const noexcept { return assigner_; }
    uint64_t GetRegisteredWords() const noexcept { return registeredWords_; }
    // The next memory block from the assigner; null while no assigner is set.
    int16_t* TakeMemoryBlock() noexcept;

private:
    CadrixFxMemoryAssigner* assigner_ = nullptr;
    uint64_t registeredWords_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
