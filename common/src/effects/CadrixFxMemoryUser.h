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

    void SetMemoryAssigner(CadrixFxMemoryAssigner* assigner) noexcept { assigner_ = assigner; }
    CadrixFxMemoryAssigner* GetMemoryAssigner() const noexcept { return assigner_; }
    // The next memory block from the assigner; null while no assigner is set.
    int16_t* TakeMemoryBlock() noexcept;
    // The block last taken moved from `from` to `to`, its contents with it.
    virtual void MoveMemoryBlock(const int16_t* from, int16_t* to) noexcept {
        static_cast<void>(from);
        static_cast<void>(to);
    }

private:
    CadrixFxMemoryAssigner* assigner_ = nullptr;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
