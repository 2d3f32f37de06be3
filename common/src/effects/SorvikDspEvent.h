#pragma once

// A timed DSP event: one node of a singly linked list handed to the effects
// with each block. The frame offset is the frame inside the current block at
// which the event takes effect.

#include <cstdint>

namespace velmar::pelk {

struct SorvikDspEvent {
    static constexpr int32_t kTypeReset = 4;   // bring the effect to its reset state
    static constexpr int32_t kTypeRestart = 5; // restart tempo-synchronised cycles

    SorvikDspEvent* next = nullptr;
    int32_t type = 0;
    int32_t frameOffset = 0;
};

} // namespace velmar::pelk
