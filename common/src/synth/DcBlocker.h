#pragma once

// A one-pole high-pass at a few hertz for a tone generator's stereo output: it takes away
// the constant offset an engine's arithmetic leaves in the signal, sample by sample (so
// the result does not depend on how the output is cut into blocks). A constant input
// settles to exactly zero instead of decaying forever, so a silent tail stays silent.

namespace velmar::sorvik::plugin::synth {

class DcBlocker {
public:
    static constexpr float kCutoffHz = 5.0f;

    explicit DcBlocker(float sampleRate = 44100.0f) noexcept { SetSampleRate(sampleRate); }

    void SetSampleRate(float sampleRate) noexcept;
    void Reset() noexcept;
    // Filters both channels in place.
    void Process(float* const* channels, int frames) noexcept;

private:
    struct Channel {
        float input = 0.0f;
        float output = 0.0f;
    };
    // One channel's recursion over its block.
    void Run_(float* x, Channel& s, int frames) const noexcept;
    float pole_ = 0.0f;
    Channel channels_[2];
};

} // namespace velmar::sorvik::plugin::synth
