// The loop player's 16-bit random sequence (13849, 11998, 64607, ...). One state per
// engine, updated atomically: the render thread and the main thread both draw from it.
#pragma once

#include <atomic>
#include <cstdint>

struct RexRandomState {
    std::atomic<uint16_t> value{0};
};

uint16_t CalculateRandom16(RexRandomState& state) noexcept;
