// The Tamsel modulation effects, one class for three kinds: 1 a chorus, 2 a phase effect (a
// short modulated delay), 3 a three-voice ensemble. Rate, depth and spread are taken over at
// 64-frame boundaries and glide.
#pragma once

#include "pellux/effect/BastelDsp.h"
#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxITamslEffects : public BastelEffect {
public:
    static constexpr unsigned kLineFrames = 4096;

    explicit BastelFxITamslEffects(int kind) noexcept;
    void Process(float** stereo, unsigned frames) noexcept override;
    // Kinds 1 and 2: id 2 the rate (P), id 3 the spread (Q); kind 3 the other way round.
    int SetParameter(int id, int value) noexcept override;
    void Reset() noexcept override;
    void SetImmediate(bool) noexcept override {}
    // Codes 5 and 2 reset.
    void Notify(int code) noexcept override {
        if (code == kNotifySequenceStart || code == 2) Reset();
    }

    struct Settings {
        float x = 0, y = 0;
    };
    // Rate in cycles a frame, depth target in frames and spread target of the settings.
    static float Rate(float x) noexcept;
    static float DepthTarget(float x) noexcept { return (0.125f + 0.375f * x) * 0.0128f * 44100.0f; }
    static float SpreadTarget(float y) noexcept { return y * y + 1.0f; }
    float depth() const noexcept { return depth_; }
    float spread() const noexcept { return spread_; }
    float phase(int channel) const noexcept { return phase_[channel]; }

private:
    float read_(const float* line, float position) const noexcept;
    void write_(float* line, unsigned index, float v) noexcept;

    int kind_;
    int p_ = 0, q_ = 0;
    Settings settings_;
    dsp::PendingHandover<Settings> pending_;
    float rate_ = 0, depth_ = 70.56f, spread_ = 1.0f;
    float line_[2][kLineFrames + 1] = {};
    unsigned index_ = 0;
    float phase_[2] = {}, smoothedTriangle_[2] = {};
    float dry_[2] = {}, dryHp_[2] = {}, wet_[2] = {}, wetHp_[2] = {};
    float fast_[3] = {}, slow_[3] = {};
};

} // namespace velmar::pellux::effect
