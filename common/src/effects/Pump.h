#pragma once

// A tempo-synced ducking gain: during the first half of every cycle the level
// sits at the floor, in the second half it recovers along a parabola (Edit2:
// the smaller, the more abrupt) and an output level makes up the lost loudness.
// Edit1 picks the cycle's tempo division.

#include "effects/TempoGateKernel.h"

#include <atomic>
#include <cstdint>

namespace velmar::sorvik::plugin::cadrix::effects {

class Pump : public TempoGateKernel<Pump> {
public:
    Pump();

    void process(int16_t** io, uint32_t frames) noexcept;

    // Curve scale of the recovery, read at 127 - Edit2.
    static const Table& shapeTable();
    // Output level that makes up for the ducking, read at 127 - Edit2.
    static const Table& makeupTable();

private:
    friend class TempoGateKernel<Pump>;
    void updateCycleShape_() noexcept;

    std::atomic<int32_t> curveScale_ = 0;
};

} // namespace velmar::sorvik::plugin::cadrix::effects
