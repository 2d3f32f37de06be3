#include "pellux/effect/BastelFxVellox.h"

#include <algorithm>

#include "effects/Vellox.h"

namespace velmar::pellux::effect {

int BastelFxVellox::SetParameter(int id, int value) noexcept {
    const int x = value & 127;
    if (id == kGain) {
        driveTarget_.store(float(x) / 127.0f * 0.25f, std::memory_order_relaxed);
        blendTarget_.store(float(x) / 127.0f, std::memory_order_relaxed);
        return x;
    }
    if (id == kLevel) {
        levelTarget_.store(float(x * x) / float(127 * 127), std::memory_order_relaxed);
        return x;
    }
    return 0;
}

void BastelFxVellox::Process(float** stereo, unsigned frames) noexcept {
    float* left = stereo[0];
    float* right = stereo[1];
    const float driveTarget = driveTarget_.load(std::memory_order_relaxed);
    const float blendTarget = blendTarget_.load(std::memory_order_relaxed);
    const float levelTarget = levelTarget_.load(std::memory_order_relaxed);
    for (unsigned i = 0; i < frames; ++i) {
        scanEvents(i);
        drive_ += (driveTarget - drive_) * kGlide;
        blend_ += (blendTarget - blend_) * kGlide;
        level_ += (levelTarget - level_) * kGlide;
        for (float* channel : {left, right}) {
            const float x = channel[i];
            // The float drive's curve, 1 - e^(-6 |12 drive x|) scaled to +0.755 / -0.765.
            const float s = velmar::sorvik::plugin::fxkit::Vellox::Saturate(x * drive_);
            const float y = std::clamp(x * (1.0f - blend_) + s * blend_, -1.0f, 1.0f);
            channel[i] = std::clamp(y * level_, -1.0f, 1.0f);
        }
    }
}

} // namespace velmar::pellux::effect
