#pragma once

// The last stage of a tone generator: a gate that ends the few quantisation steps the
// 16-bit effects can keep cycling through after the sound, a high-pass at a few hertz that
// takes away the offset the engine's arithmetic and effects leave (so a silent tail is
// exactly zero), the master gain ramp with its output mute and the soft limiter that keeps
// every sample within +-0.75.

#include <cstdint>

#include "synth/DcBlocker.h"

namespace velmar::sorvik::plugin::synth {

class SynthOutputStage {
public:
    // Frames a change of level or a mute takes. The ramp is counted in frames and carried
    // across blocks, so the output does not depend on how the render is split into blocks.
    static constexpr int kRampFrames = 64;
    // Once the input has stayed within kGateLevel (a few steps of the effects' 16-bit
    // samples, -72 dB) for kGateFrames, the stage outputs exact zeros until it rises above.
    static constexpr float kGateLevel = 8.0f / 32768.0f;
    static constexpr int kGateFrames = 4410; // 0.1 s at the engines' 44100 Hz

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

    float gain = 0.0f;
    float target = 0.0f;
    float increment = 0.0f;
    int rampLeft = 0; // frames of the ramp still to go; the gain is the target at 0
    uint8_t muteRequested = 0;
    uint8_t muteApplied = 0;

private:
    void rampTo_(float level) noexcept;

    DcBlocker dcBlocker_; // at the engines' 44100 Hz
    int quietFrames_ = 0; // frames the input has stayed within kGateLevel, up to kGateFrames
};

} // namespace velmar::sorvik::plugin::synth
