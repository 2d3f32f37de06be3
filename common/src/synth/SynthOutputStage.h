#pragma once

// The last stage of a tone generator: the centring gate (no offset, and exactly zero once
// the sound has gone), the master gain ramp with its output mute and the soft limiter that
// keeps every sample within +-0.75.

#include <cstdint>

#include "synth/CentringGate.h"

namespace velmar::sorvik::plugin::synth {

class SynthOutputStage {
public:
    // Frames a change of level or a mute takes. The ramp is counted in frames and carried
    // across blocks, so the output does not depend on how the render is split into blocks.
    static constexpr int kRampFrames = 64;

    // Scales and shapes frames: frame n uses gain + (n + 1) x step; inputs and outputs may
    // be the same buffers.
    using Kernel = void (*)(const float* const* inputs, float* const* outputs, int frames, float gain,
                            float step) noexcept;

    // Soft limiter: linear up to 0.5, a parabola to 0.75 at 1, flat beyond.
    static float limitChannel(float x) noexcept;
    // For every frame: gain += step, then out = limitChannel(in x gain); returns the gain reached.
    static float PostProcessReplacingCPP(const float* const* inputs, float* const* outputs, int frames,
                                         float gain, float step) noexcept;

    // Gates the block, takes the offset out of it, ramps from the current gain to level (or to 0
    // while muted) over kRampFrames frames and passes the block through `kernel` (the soft
    // limiter when null); an unmute returns to
    // the level at once. A ramp ends at once on a silent input frame: nothing sounds that
    // could click, so a level set before the first note is the first note's level.
    void Process(const float* const* inputs, float* const* outputs, int frames, float level,
                 Kernel kernel = nullptr) noexcept;
    void SetOutputMute(bool on) noexcept { muteRequested = on ? 1 : 0; }
    // Forgets the signal (the centring gate's count and its high-pass states) after the voices
    // were cut, so what follows starts from rest instead of the step the high-pass still holds
    // of the old signal; the gain and its ramp stay.
    void ResetSignal() noexcept { centring_.Reset(); }

    float gain = 0.0f;
    float target = 0.0f;
    float increment = 0.0f;
    int rampLeft = 0; // frames of the ramp still to go; the gain is the target at 0
    uint8_t muteRequested = 0;
    uint8_t muteApplied = 0;

private:
    void rampTo_(float level) noexcept;

    CentringGate centring_;
};

} // namespace velmar::sorvik::plugin::synth
