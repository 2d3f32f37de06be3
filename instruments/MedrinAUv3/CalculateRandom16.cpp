/*
 * Advances the shared state by one linear congruential step, retrying from the fresh value when
 * another thread got there first.
 */
#include "CalculateRandom16.h"

uint16_t CalculateRandom16(RexRandomState& state) noexcept {
    uint16_t current = state.value.load(std::memory_order_relaxed);
    uint16_t next = 0;
    do {
        next = uint16_t(uint32_t(current) * 13709u + 13849u);
    } while (!state.value.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return next;
}
