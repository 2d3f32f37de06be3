#pragma once

// Sample-and-hold decimator: a 16-bit accumulator takes a new pair of input
// samples on every carry, so the hold rate falls from every frame (Edit1 0)
// to about 1 kHz (Edit1 127). Parameters: 0 rate, 1 wet mix, 2 bit mask
// applied to the held samples (0xffff, all bits, with the default 0).

#include "effects/Fx16Kernel.h"
#include "effects/Fx16PendingBlock.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class CadrixFxDecimator : public Fx16Kernel<CadrixFxDecimator> {
public:
    struct Rate {
        uint16_t step = 0;
        uint16_t mask = 0xffff;
    };

    CadrixFxDecimator();

    int setParameter(unsigned long index, int value);
    void reset() noexcept;
    void process(short** io, unsigned int frames) noexcept;

    // Accumulator step at a table index (read at 127 - Edit1).
    static uint16_t stepAt(int index) noexcept;
    // Mask of a bit-depth value: one more low bit cleared every few steps, 0xe000 from 112 up.
    static uint16_t maskOf(int value) noexcept;
    const Rate& liveRate() const noexcept { return live_; }

private:
    Fx16PendingBlock<Rate> pending_;
    Rate live_;
    std::atomic<int32_t> mix_ = 0;
    uint32_t accumulator_ = 0;
    std::array<int32_t, 2> hold_{};
};

} // namespace velmar::sorvik::plugin::cadrix::effects
