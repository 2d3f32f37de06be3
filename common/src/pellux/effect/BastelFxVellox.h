// Valve-style drive: the asymmetric exponential saturation of the float drive effect,
// blended with the dry signal by the gain setting and followed by a level stage, each stage
// limited to full scale. Drive, blend and level glide to their targets; everything starts
// at 0, so the effect is silent until a level is set. Targets may be set from another thread.
#pragma once

#include <atomic>

#include "pellux/effect/BastelEffect.h"

namespace velmar::pellux::effect {

class BastelFxVellox : public BastelEffect {
public:
    static constexpr int kGain = 2;
    static constexpr int kLevel = 3;
    static constexpr float kGlide = 0.0031128879f;

    void Process(float** stereo, unsigned frames) noexcept override;
    // Id 2: drive target gain / 127 x 0.25 and blend target gain / 127; id 3: level target
    // (level / 127)^2. The value is taken modulo 128.
    int SetParameter(int id, int value) noexcept override;
    // The effect keeps its glides running: a reset (and so a sequence start) clears nothing,
    // and it always glides.
    void Reset() noexcept override {}
    void SetImmediate(bool) noexcept override {}
    void Notify(int code) noexcept override {
        if (code == kNotifySequenceStart) Reset();
    }

    float drive() const noexcept { return drive_; }
    float blend() const noexcept { return blend_; }
    float level() const noexcept { return level_; }

private:
    std::atomic<float> driveTarget_ = 0, blendTarget_ = 0, levelTarget_ = 0;
    float drive_ = 0, blend_ = 0, level_ = 0;
};

} // namespace velmar::pellux::effect
