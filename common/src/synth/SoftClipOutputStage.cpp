/*
 * Runs the gain ramp and clip over exactly two channels through a scalar and a four-lane template,
 * each compiled in an adding and an overwriting form. The public kernels are thin instantiations
 * with one signature, so a caller can pick a pointer by processor kind and use it for its blocks.
 * No state is kept here: gain and step arrive with each call, and carrying the ramp into the next
 * block is up to the caller.
 */
#include "synth/SoftClipOutputStage.h"

#include "synth/Lane4.h"

namespace velmar::sorvik::plugin::synth {

namespace {

template <bool Accumulate>
void portable(const float* const* inputs, float* const* outputs, int frames, float gain, float step) noexcept {
    for (int c = 0; c < 2; ++c) {
        const float* in = inputs[c];
        float* out = outputs[c];
        for (int n = 0; n < frames; ++n) {
            // Computed from n rather than summed, so rounding does not build up and the vector
            // lanes can use the same formula. Gain 0, step 0.25 and 4 frames give 0.25, 0.5, 0.75,
            // 1.0; the last is the next block's starting gain.
            const float g = gain + float(n + 1) * step;
            const float x = SoftClipOutputStage::Clip(in[n] * g);
            if constexpr (Accumulate)
                out[n] += x;
            else
                out[n] = x;
        }
    }
}

template <bool Accumulate>
void vector(const float* const* inputs, float* const* outputs, int frames, float gain, float step) noexcept {
    using namespace lane4;
    const F4 offsets{1.0f, 2.0f, 3.0f, 4.0f};
    for (int c = 0; c < 2; ++c) {
        const float* in = inputs[c];
        float* out = outputs[c];
        int n = 0;
        for (; n + 4 <= frames; n += 4) {
            // The frame numbers are exact in float up to 2^24, as in the portable kernel.
            const F4 g = Splat(gain) + (Splat(float(n)) + offsets) * Splat(step);
            const F4 x = SoftClipOutputStage::Clip4(Load(in + n) * g);
            Store(out + n, Accumulate ? Load(out + n) + x : x);
        }
        // The up to three frames left over continue the same ramp: with 10 frames, n enters here
        // as 8 and uses gain + 9 x step.
        for (; n < frames; ++n) {
            const float g = gain + float(n + 1) * step;
            const float x = SoftClipOutputStage::Clip(in[n] * g);
            out[n] = Accumulate ? out[n] + x : x;
        }
    }
}

} // namespace

void SoftClipOutputStage::PostProcessCpp(const float* const* inputs, float* const* outputs, int frames, float gain,
                                         float step) noexcept {
    portable<true>(inputs, outputs, frames, gain, step);
}

void SoftClipOutputStage::PostProcessReplacingCpp(const float* const* inputs, float* const* outputs, int frames,
                                                  float gain, float step) noexcept {
    portable<false>(inputs, outputs, frames, gain, step);
}

void SoftClipOutputStage::PostProcessVector(const float* const* inputs, float* const* outputs, int frames,
                                            float gain, float step) noexcept {
    vector<true>(inputs, outputs, frames, gain, step);
}

void SoftClipOutputStage::PostProcessReplacingVector(const float* const* inputs, float* const* outputs, int frames,
                                                     float gain, float step) noexcept {
    vector<false>(inputs, outputs, frames, gain, step);
}

// Values outside 2 to 4 fall back to the portable kernel.
SoftClipOutputStage::Kernel SoftClipOutputStage::ReplacingFor(int vectorType) noexcept {
    return vectorType >= 2 && vectorType <= 4 ? &PostProcessReplacingVector : &PostProcessReplacingCpp;
}

SoftClipOutputStage::Kernel SoftClipOutputStage::AccumulatingFor(int vectorType) noexcept {
    return vectorType >= 2 && vectorType <= 4 ? &PostProcessVector : &PostProcessCpp;
}

} // namespace velmar::sorvik::plugin::synth
