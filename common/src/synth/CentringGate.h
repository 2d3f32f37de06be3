#pragma once

// The first part of a tone generator's output stage: a gate that ends the few quantisation
// steps the 16-bit effects can keep cycling through after the sound, then a high-pass at a
// few hertz that takes away the offset the engine's arithmetic and effects leave. Once the
// sound has gone the output is exactly zero. Counted frame by frame, so the result does
// not depend on how the render is cut into blocks.

#include "synth/DcBlocker.h"

namespace velmar::sorvik::plugin::synth {

class CentringGate {
public:
    // Once the input has stayed within kGateLevel (a few steps of the effects' 16-bit
    // samples, -72 dB) for kGateFrames, the gate outputs exact zeros until it rises above.
    static constexpr float kGateLevel = 8.0f / 32768.0f;
    static constexpr int kGateFrames = 4410; // 0.1 s at the engines' 44100 Hz

    // Gates and filters both channels of inputs into outputs (which may be the same).
    void Process(const float* const* inputs, float* const* outputs, int frames) noexcept;
    // Forgets the signal seen so far: the gate open, the high-pass at rest.
    void Reset() noexcept;

private:
    DcBlocker dcBlocker_; // at the engines' 44100 Hz
    int quietFrames_ = 0; // frames the input has stayed within kGateLevel, up to kGateFrames
};

} // namespace velmar::sorvik::plugin::synth
