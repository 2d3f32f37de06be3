/*
 * Produces a swept, saturated copy of each channel and mixes it with the input in place.
 * Construction only reserves memory; Reset acquires the block and splits it into two lines, and
 * until that succeeds Process leaves the audio untouched. update_ derives the gliding gains and
 * the LFO increment, which takes effect without a glide. Both channels share the write index and
 * LFO phase but keep their own filter memories.
 */
#include "pellux/effect/BastelFxEPChorus.h"

#include <algorithm>
#include <cmath>

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect {

BastelFxEPChorus::BastelFxEPChorus(SharedDelayMemory& memory) noexcept : memory_(memory) {
    // The reservation is in bytes and covers both lines, which Reset later takes as one block.
    memory_.Reserve(2 * kLineFrames * sizeof(float));
    update_();
    std::copy(std::begin(target_), std::end(target_), value_);
}

int BastelFxEPChorus::SetParameter(int id, int value) noexcept {
    int stored;
    if (id == 2) stored = params_[1] = dsp::SpeedFromEdit(value);
    else if (id == 3) stored = params_[2] = value & 127;
    else return value;
    update_();
    return stored;
}

// SetParameter writes only params_[1] and params_[2], so the trim and the two mix gains keep the
// values given by the defaults; the trim is 80 / 127, about 0.63.
void BastelFxEPChorus::update_() noexcept {
    target_[kDepth] = float(params_[2]) / 127.0f;
    target_[kTrim] = float(params_[0]) / 127.0f;
    const float x = float(params_[3]) / 127.0f;
    target_[kDry] = 1.0f - x < 0.5f ? 3.0f * (1.0f - x) : 0.5f * (1.0f - x) + 0.5f;
    target_[kWet] = x < 0.5f ? 3.0f * x : 0.5f * x + 0.5f;
    increment_ = dsp::EPSpeedIncrement(params_[1]);
}

void BastelFxEPChorus::Reset() noexcept {
    float* block = memory_.Acquire(2 * kLineFrames);
    // A null block leaves both lines null, which Process tests through line_[0].
    line_[0] = block;
    line_[1] = block ? block + kLineFrames : nullptr;
    phase_ = 0;
    for (int c = 0; c < 2; ++c) s1_[c] = s2_[c] = y1_[c] = y2_[c] = lfo_[c] = r1_[c] = c1_[c] = 0.0f;
    std::copy(std::begin(target_), std::end(target_), value_);
}

void BastelFxEPChorus::Process(float** stereo, unsigned frames) noexcept {
    if (!line_[0]) return; // not switched in yet: no lines
    const float k = dsp::GlideCoefficient(immediate);
    const float* v = value_;
    for (unsigned i = 0; i < frames; ++i) {
        scanEvents(i);
        for (int j = 0; j < kCount; ++j) dsp::Glide(value_[j], target_[j], k);
        phase_ = dsp::WrapAdd(phase_, increment_);
        const int32_t phases[2] = {phase_, dsp::WrapAdd(phase_, 2147483647)};
        for (int c = 0; c < 2; ++c) {
            const float in = stereo[c][i];
            const float s = in * v[kTrim];
            // A two-pole low-pass with unity gain at DC; its 1:2:1 numerator puts a zero at
            // Nyquist.
            const float y = 0.07239519f * s + 0.14479038f * s1_[c] + 0.07239519f * s2_[c] + 1.1080836f * y1_[c] -
                            0.39766437f * y2_[c];
            s2_[c] = s1_[c];
            s1_[c] = s;
            y2_[c] = y1_[c];
            y1_[c] = y;
            float* line = line_[c];
            line[index_] = y;
            const float value = (dsp::TriangleOf(phases[c]) - 0.5f) * v[kDepth];
            // One-pole smoothing rounds the corners of the triangle, so the delay does not change
            // direction abruptly.
            lfo_[c] = 0.99715436f * lfo_[c] + 0.00284564f * value;
            float delay = 242.0f + 118.0f * lfo_[c];
            if (c == 1) delay *= 1.1f;
            lastDelay_[c] = delay;
            const unsigned a = unsigned(delay);
            const float f = delay - float(a);
            // Interpolates between neighbouring frames: a delay of 331.1 takes 0.9 of the sample
            // 331 frames back and 0.1 of the one before it. The mask needs a power-of-two line
            // length and also handles index_ - a going below zero.
            const float r = line[(index_ - a - 1) & (kLineFrames - 1)] * f + line[(index_ - a) & (kLineFrames - 1)] * (1.0f - f);
            float hp = 0.9957439f * r - 0.9957439f * r1_[c] + 0.9914878f * c1_[c];
            r1_[c] = r;
            // The high-pass keeps its unclipped output, so the saturation below does not feed back
            // into the filter.
            c1_[c] = hp;
            hp = std::clamp(hp, -1.0f, 1.0f);
            hp = 2.0f * hp - hp * std::abs(hp);
            stereo[c][i] = in * v[kDry] + v[kWet] * hp;
        }
        index_ = (index_ + 1) & (kLineFrames - 1);
    }
}

} // namespace velmar::pellux::effect
