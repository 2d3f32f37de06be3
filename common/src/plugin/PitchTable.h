#pragma once

// Fixed-point pitch table of the PCM oscillators: turns a pitch in semitones
// (relative to a sample's root key) into a playback-rate factor, 8192 = unity.

namespace velmar::sorvik::plugin::components {

class PitchTable {
public:
    static int Calculate(float semitones) noexcept;
};

} // namespace velmar::sorvik::plugin::components
