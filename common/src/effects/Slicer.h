#pragma once

// A tempo-synced gate: the signal passes for the first part of every cycle
// and is cut to the floor for the rest. Edit1 picks the cycle's tempo
// division, Edit2 the closed share (none at 0, half at 64); an output level
// makes up the lost loudness.

#include "effects/TempoGateKernel.h"

#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class Slicer : public TempoGateKernel<Slicer> {
public:
    Slicer();

    void process(int16_t** io, uint32_t frames) noexcept;

    // Output level by Edit2.
    static const Table& makeupTable();

private:
    friend class TempoGateKernel<Slicer>;
    void updateCycleShape_() noexcept;

    std::atomic<int32_t> duty_ = 0;
    std::atomic<int32_t> offset_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
