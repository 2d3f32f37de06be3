#pragma once

// A tempo-synced gate: the signal passes for the first part of every cycle
// and is cut to the floor for the rest. Edit1 picks the cycle's tempo
// division, Edit2 the closed share (none at 0, half at 64); an output level
// makes up the lost loudness.

#include "effects/Fx16Kernel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace velmar::sorvik::plugin::cadrix::effects {

class Slicer : public Fx16Kernel<Slicer> {
public:
    static constexpr bool kResetsOnRestart = true;
    using Table = std::array<int32_t, 128>;

    Slicer();

    int32_t setParameter(unsigned long index, int32_t value);
    void setTempo(float bpm) noexcept;
    void reset() noexcept;
    void process(int16_t** io, uint32_t frames) noexcept;

    // The division name of an Edit1 value ("1/6" for 72).
    static std::string getTimeValueExpression(int value);

    // Output level by Edit2.
    static const Table& makeupTable();

private:
    void updateIncrement_() noexcept;
    void updateDuty_() noexcept;

    static constexpr float kSampleRate = 44100.0f;
    std::atomic<float> tempo_ = 120.0f;
    std::atomic<uint32_t> increment_ = 0;
    std::atomic<int32_t> duty_ = 0;
    std::atomic<int32_t> offset_ = 0;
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
