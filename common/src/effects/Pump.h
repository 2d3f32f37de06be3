#pragma once

// A tempo-synced ducking gain: during the first half of every cycle the level
// sits at the floor, in the second half it recovers along a parabola (Edit2:
// the smaller, the more abrupt) and an output level makes up the lost loudness.
// Edit1 picks the cycle's tempo division.

#include "effects/Fx16Kernel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace velmar::sorvik::plugin::cadrix::effects {

class Pump : public Fx16Kernel<Pump> {
public:
    static constexpr bool kResetsOnRestart = true;
    using Table = std::array<int32_t, 128>;

    Pump();

    int32_t setParameter(unsigned long index, int32_t value);
    void setTempo(float bpm) noexcept;
    void reset() noexcept;
    void process(int16_t** io, uint32_t frames) noexcept;

    // The division name of an Edit1 value ("1/6" for 72).
    static std::string getTimeValueExpression(int value);

    // Curve scale of the recovery, read at 127 - Edit2.
    static const Table& shapeTable();
    // Output level that makes up for the ducking, read at 127 - Edit2.
    static const Table& makeupTable();
    // Output level of parameter 3 (shared with the slicer): 32767 * 64^(v / 127).
    static const Table& levelTable();

private:
    void updateIncrement_() noexcept;
    void updateShape_() noexcept;

    static constexpr float kSampleRate = 44100.0f;
    std::atomic<float> tempo_ = 120.0f;
    std::atomic<uint32_t> increment_ = 0;
    std::atomic<int32_t> curveScale_ = 0;
    std::atomic<int32_t> floor_ = 0;
    std::atomic<int32_t> envelopeCoefficient_ = 0;
    std::atomic<int32_t> levelTarget_ = 0;
    std::atomic<bool> restart_ = true;
    uint32_t up_ = 0;
    uint32_t down_ = 0;
    int64_t level_ = 0;    // Q15 scale, may exceed 1.0
    int64_t envelope_ = 0; // Q30
};

} // namespace velmar::sorvik::plugin::cadrix::effects
