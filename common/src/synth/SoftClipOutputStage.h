#pragma once

// The output stage of the PCM tone generators: a linear gain ramp and a soft
// clip that is linear up to a magnitude of 0.5, joins a parabola there with slope 1 and
// reaches 0.75 at a magnitude of 1 (inputs beyond are clamped first). Frame n of a block
// uses gain + (n + 1) x step. The replacing kernels write the result, the accumulating
// ones add it; inputs and outputs may be the same buffers. The vector kernels compute
// exactly what the portable ones do, four frames at a time.

#include "synth/Lane4.h"

namespace velmar::sorvik::plugin::synth {

class SoftClipOutputStage {
public:
    using Kernel = void (*)(const float* const* inputs, float* const* outputs, int frames, float gain,
                            float step) noexcept;

    static float Clip(float x) noexcept {
        x = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
        if (x > 0.5f)
            return 0.75f - (1.0f - x) * (1.0f - x);
        if (x < -0.5f)
            return (x + 1.0f) * (x + 1.0f) - 0.75f;
        return x;
    }
    // Clip of four samples at once, each lane bit for bit as Clip gives it.
    static lane4::F4 Clip4(lane4::F4 x) noexcept {
        using namespace lane4;
        x = Clamp(x, -1.0f, 1.0f);
        const F4 one = Splat(1.0f);
        const F4 high = Splat(0.75f) - (one - x) * (one - x);
        const F4 low = (x + one) * (x + one) - Splat(0.75f);
        return Select(x > Splat(0.5f), high, Select(x < Splat(-0.5f), low, x));
    }

    static void PostProcessCpp(const float* const* inputs, float* const* outputs, int frames, float gain,
                               float step) noexcept;
    static void PostProcessReplacingCpp(const float* const* inputs, float* const* outputs, int frames,
                                        float gain, float step) noexcept;
    static void PostProcessVector(const float* const* inputs, float* const* outputs, int frames, float gain,
                                  float step) noexcept;
    static void PostProcessReplacingVector(const float* const* inputs, float* const* outputs, int frames,
                                           float gain, float step) noexcept;

    // The kernels for a processor kind of vector_type(): 2, 3 and 4 the vector ones.
    static Kernel ReplacingFor(int vectorType) noexcept;
    static Kernel AccumulatingFor(int vectorType) noexcept;
};

} // namespace velmar::sorvik::plugin::synth
