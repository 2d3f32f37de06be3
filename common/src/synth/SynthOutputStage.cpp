#include "synth/SynthOutputStage.h"

namespace velmar::sorvik::plugin::synth {

namespace {

void limit(const float* const* inputs, float* const* outputs, int frames, float gain, float step) noexcept {
    for (int i = 0; i < frames; ++i) {
        const float g = gain + float(i + 1) * step;
        outputs[0][i] = SynthOutputStage::limitChannel(inputs[0][i] * g);
        outputs[1][i] = SynthOutputStage::limitChannel(inputs[1][i] * g);
    }
}

} // namespace

float SynthOutputStage::limitChannel(float x) noexcept {
    if (x > 0.5f) {
        if (x > 1.0f)
            return 0.75f;
        const float d = 2.0f - 2.0f * x;
        return 0.75f - 0.25f * d * d;
    }
    if (x < -0.5f) {
        if (x < -1.0f)
            return -0.75f;
        const float d = 2.0f * x + 2.0f;
        return 0.25f * d * d - 0.75f;
    }
    return x;
}

float SynthOutputStage::PostProcessReplacingCPP(const float* const* inputs, float* const* outputs, int frames,
                                                float gain, float step) noexcept {
    float g = gain;
    for (int i = 0; i < frames; ++i) {
        g += step;
        outputs[0][i] = limitChannel(inputs[0][i] * g);
        outputs[1][i] = limitChannel(inputs[1][i] * g);
    }
    return g;
}

void SynthOutputStage::rampTo_(float level) noexcept {
    if (level == target)
        return;
    target = level;
    rampLeft = gain == level ? 0 : kRampFrames;
    increment = (level - gain) / float(kRampFrames);
}

void SynthOutputStage::Process(const float* const* inputs, float* const* outputs, int frames, float level,
                               Kernel kernel) noexcept {
    if (frames <= 0)
        return;
    if (kernel == nullptr)
        kernel = &limit;
    // The gate and the offset go before the gain and the limiter, so the limiter shapes
    // the signal around zero; the block is filtered into the outputs, which the kernel
    // then reads.
    centring_.Process(inputs, outputs, frames);
    inputs = outputs;
    if (muteRequested == muteApplied) {
        rampTo_(muteApplied ? 0.0f : level);
    } else if (muteRequested) {
        rampTo_(0.0f);
        muteApplied = 1;
    } else {
        gain = target = level;
        increment = 0.0f;
        rampLeft = 0;
        muteApplied = 0;
    }
    // The ramp goes frame by frame, each frame one step on from the last, so where the
    // blocks split it makes no difference; the rest of the block holds the target.
    int n = 0;
    for (; n < frames && rampLeft > 0; ++n) {
        if (inputs[0][n] == 0.0f && inputs[1][n] == 0.0f) {
            gain = target;
            rampLeft = 0;
            break;
        }
        const float* in[2] = {inputs[0] + n, inputs[1] + n};
        float* out[2] = {outputs[0] + n, outputs[1] + n};
        kernel(in, out, 1, gain, increment);
        gain = --rampLeft == 0 ? target : gain + increment;
    }
    if (n < frames) {
        const float* in[2] = {inputs[0] + n, inputs[1] + n};
        float* out[2] = {outputs[0] + n, outputs[1] + n};
        kernel(in, out, frames - n, gain, 0.0f);
    }
}

} // namespace velmar::sorvik::plugin::synth
