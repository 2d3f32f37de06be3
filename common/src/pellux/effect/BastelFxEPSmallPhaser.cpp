/*
 * Sends each channel through four all-pass stages in series, swept by a squared triangle, a fixed
 * manual value or a blend of both. Process() works out the sweep once a frame for both channels,
 * while feedback and filter memories are kept per channel. update_() derives the targets and the
 * phase increment from the parameters, and Reset() copies those targets, so it comes second in the
 * constructor.
 */
#include "pellux/effect/BastelFxEPSmallPhaser.h"

#include <algorithm>

namespace velmar::pellux::effect {

BastelFxEPSmallPhaser::BastelFxEPSmallPhaser() noexcept {
    update_();
    Reset();
}

int BastelFxEPSmallPhaser::SetParameter(int id, int value) noexcept {
    int stored;
    // The converted speed is what is stored and answered, not the edit value that came in.
    if (id == 2) stored = params_[2] = dsp::SpeedFromEdit(value);
    else if (id == 3) stored = params_[0] = value & 127;
    else return value;
    update_();
    return stored;
}

void BastelFxEPSmallPhaser::update_() noexcept {
    const float c = float(params_[0]) / 127.0f * 2.0f;
    const float p = float(params_[4]) / 127.0f * 0.91875f;
    const float p3 = p * p * p;
    target_[kManual] = float(params_[1]) / 127.0f;
    // Weight 0 (parameter 127) leaves the sweep to the triangle alone; weight 1 (parameter 0)
    // holds it at the squared manual value.
    target_[kWeight] = 1.0f - float(params_[3]) / 127.0f;
    target_[kA2] = 0.15085107f + 0.06256634f * c;
    target_[kA3] = 0.9824742f + 0.0047773123f * c;
    target_[kA4] = -0.19305539f - 0.27417457f * c;
    target_[kA5] = -0.021706581f - 0.00000846386f * c;
    target_[kFbR] = 0.118451655f + c * (0.544921875f * p3 * p3 - 0.118451655f);
    target_[kFbS] = -0.5390625f * p3 * c;
    target_[kDirect] = 0.70791626f - 0.11472368f * c;
    target_[kColour] = c;
    target_[kWet] = float(params_[5]) / 100.0f;
    increment_ = dsp::EPSpeedIncrement(params_[2]);
}

void BastelFxEPSmallPhaser::Reset() noexcept {
    std::copy(std::begin(target_), std::end(target_), value_);
    phase_ = 0;
    for (int c = 0; c < 2; ++c) {
        for (auto& s : stage_[c]) s = {};
        r_[c] = fPrev_[c] = iPrev_[c] = 0.0f;
    }
}

void BastelFxEPSmallPhaser::Process(float** stereo, unsigned frames) noexcept {
    const float k = dsp::GlideCoefficient(immediate);
    float* v = value_;
    for (unsigned i = 0; i < frames; ++i) {
        scanEvents(i);
        for (int j = 0; j < kCount; ++j) dsp::Glide(value_[j], target_[j], k);
        phase_ = dsp::WrapAdd(phase_, increment_);
        const float t = dsp::TriangleOf(phase_);
        const float m2 = v[kManual] * v[kManual];
        const float g = t * t + (m2 - t * t) * v[kWeight];
        lastSweep_ = g;
        // Stages one and two share h, three and four share kk. With colour 0, h falls from 0.982
        // to 0.832 and kk from 0.961 to 0.617 as g goes from 0 to 1.
        const float h = v[kA3] - g * v[kA2];
        const float kk = g * v[kA4] + v[kA5] + h;
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][i];
            auto& st = stage_[c];
            // Saved before the stages run, because the feedback memory below needs the change of
            // the last stage's output from one frame to the next.
            const float y4prev = st[3].y1;
            const float f = std::clamp(x + v[kFbR] * r_[c] + v[kFbS] * st[1].y1, -10.0f, 10.0f);
            const float y4 = st[3].run(st[2].run(st[1].run(st[0].run(f, h), h), kk), kk);
            r_[c] = 0.97773176f * r_[c] + (y4prev - y4);
            const float fp = 0.70791626f * f + v[kDirect] * y4;
            // A shelf that about doubles the lowest frequencies and leaves the highest at unity.
            // Its recursion uses its own output, before the colour mix.
            const float out = 1.0070399f * fp - 0.9788131f * fPrev_[c] + 0.9858528f * iPrev_[c];
            fPrev_[c] = fp;
            iPrev_[c] = out;
            const float wet = v[kColour] * out + (1.0f - v[kColour]) * fp;
            stereo[c][i] = x * (1.0f - v[kWet]) + v[kWet] * wet;
        }
    }
}

} // namespace velmar::pellux::effect
