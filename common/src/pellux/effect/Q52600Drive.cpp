/*
 * Shapes each channel through a recursive loop: the previous input, scaled by the gain, and the
 * previous shaped output are added to the new sample before clipping. setParameter writes only
 * targets, which process glides towards frame by frame.
 */
#include "pellux/effect/Q52600Drive.h"

#include <algorithm>
#include <cmath>

#include "pellux/effect/BastelDsp.h"

namespace velmar::pellux::effect {

Q52600Drive::Q52600Drive() noexcept {
    setParameter(0, 63);
    setParameter(1, 100);
}

int Q52600Drive::setParameter(int index, int value) noexcept {
    if (index < 0 || index > 1) return 0;
    // Wraps instead of clamping: 128 becomes 0.
    value &= 127;
    params_[index] = value;
    if (index == 0) gainTarget_ = float(dsp::Linear7(value)) / 32768.0f;
    else levelTarget_ = float(dsp::Square7(value)) * 0.960968017578125f / 32768.0f + 0.039031982421875f;
    return value;
}

void Q52600Drive::reset() noexcept {
    // Unlike gain and level, the threshold restarts at 0 and glides up to its goal, 0.1 for a gain
    // target of 0.5.
    threshold_ = 0.0f;
    gain_ = gainTarget_;
    level_ = levelTarget_;
    m_[0] = m_[1] = z_[0] = z_[1] = 0.0f;
}

void Q52600Drive::process(float** stereo, unsigned frames, EffectEventList& events) noexcept {
    const float k = dsp::GlideCoefficient(immediate_);
    for (unsigned i = 0; i < frames; ++i) {
        events.scan(i, [this] { reset(); });
        threshold_ = k * std::max(0.0f, 0.6f - gainTarget_) + (1.0f - k) * threshold_;
        gain_ = k * gainTarget_ + (1.0f - k) * gain_;
        level_ = k * levelTarget_ + (1.0f - k) * level_;
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[c][i];
            // m_ still holds the previous frame's term here; it must be read before the next line
            // replaces it.
            float y = x + m_[c] + 0.72997224f * gain_ * 0.99993896f * z_[c];
            m_[c] = 4.0f * gain_ * x;
            y = std::clamp(y, -1.0f, 1.0f);
            const float e = std::max(0.0f, std::abs(y) - threshold_);
            const float sign = y > 0.0f ? 1.0f : y < 0.0f ? -1.0f : 0.0f;
            // Only the part above the threshold is squared: y = 1 with threshold 0.1 gives 1 - 0.8
            // x 0.81 = 0.352.
            z_[c] = y - 0.8f * sign * e * e;
            stereo[c][i] = level_ * z_[c];
        }
    }
}

} // namespace velmar::pellux::effect
