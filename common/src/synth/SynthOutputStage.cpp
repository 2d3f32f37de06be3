#include "synth/SynthOutputStage.h"

namespace velmar::sorvik::plugin::synth {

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

void SynthOutputStage::Process(const float* const* inputs, float* const* outputs, int frames,
                               float level) noexcept {
    if (frames <= 0)
        return;
    if (muteRequested == muteApplied) {
        target = muteApplied ? 0.0f : level;
        increment = (target - gain) / float(frames);
    } else if (muteRequested) {
        target = 0.0f;
        increment = -gain / float(frames);
        muteApplied = 1;
    } else {
        gain = target = level;
        increment = 0.0f;
        muteApplied = 0;
    }
    PostProcessReplacingCPP(inputs, outputs, frames, gain, increment);
    gain = target;
}

} // namespace velmar::sorvik::plugin::synth
