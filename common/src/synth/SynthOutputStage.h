#pragma once

// The last stage of a tone generator: the master gain ramp with its output mute and the
// soft limiter that keeps every sample within +-0.75.

#include <cstdint>

namespace velmar::sorvik::plugin::synth {

class SynthOutputStage {
public:
    // Soft limiter: linear up to 0.5, a parabola to 0.75 at 1, flat beyond.
    static float limitChannel(float x) noexcept;
    // For every frame: gain += step, then out = limitChannel(in x gain); returns the gain reached.
    static float PostProcessReplacingCPP(const float* const* inputs, float* const* outputs, int frames,
                                         float gain, float step) noexcept;

    // Ramps from the current gain to level (or to 0 while muted) over the block and
    // limits it; an unmute returns to the level at once.
    void Process(const float* const* inputs, float* const* outputs, int frames, float level) noexcept;
    void SetOutputMute(bool on) noexcept { muteRequested = on ? 1 : 0; }

    float gain = 0.0f;
    float target = 0.0f;
    float increment = 0.0f;
    uint8_t muteRequested = 0;
    uint8_t muteApplied = 0;
};

} // namespace velmar::sorvik::plugin::synth
