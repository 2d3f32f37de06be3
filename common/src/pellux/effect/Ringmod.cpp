/*
 * Multiplies both channels by one shared carrier and adds the dry signal. setParameter publishes
 * frequency and balance as a pair; process takes them over in steps of 64 frames and glides
 * towards them. A reset restarts the carrier phase and skips the glide.
 */
#include "pellux/effect/Ringmod.h"

#include <algorithm>
#include <cmath>

namespace velmar::pellux::effect {

Ringmod::Ringmod() noexcept {
    setParameter(0, 64);
    setParameter(1, 64);
}

int Ringmod::setParameter(int index, int value) noexcept {
    if (index < 0 || index > 1) return 0;
    value &= 127;
    params_[index] = value;
    if (index == 0) computed_.increment = float(dsp::Linear7(value) * 12288);
    else computed_.balance = float(dsp::Linear7(value)) / 16384.0f;
    pending_.publish(computed_);
    return value;
}

void Ringmod::reset() noexcept {
    phase_ = 0;
    balance_ = active_.balance;
    increment_ = active_.increment;
}

void Ringmod::process(float** stereo, unsigned frames, EffectEventList& events) noexcept {
    const float k = dsp::GlideCoefficient(immediate_);
    for (unsigned i = 0; i < frames; ++i) {
        events.scan(i, [this] { reset(); });
        if (i % 64 == 0) pending_.take(active_);
        balance_ = k * active_.balance + (1.0f - k) * balance_;
        increment_ = k * active_.increment + (1.0f - k) * increment_;
        phase_ = dsp::WrapAdd(phase_, int32_t(increment_));
        // Full carrier depth starts at an increment of 4194304 (2^22); half of that gives c = 0.5.
        const float c = std::clamp(increment_ * 2.3841858e-07f, -1.0f, 1.0f);
        const float q = dsp::PhaseToUnit(phase_);
        const float s = -2.0f * q * (1.0f - std::abs(q));
        // At c = 0 this is 1, so a stopped carrier leaves the signal unmodulated instead of
        // silencing it.
        const float m = std::clamp(s * c + 1.0f - c, -1.0f, 1.0f);
        for (int ch = 0; ch < 2; ++ch) {
            const float x = stereo[ch][i];
            // Balance 0 gives 2x, 1 gives x + m x, and 2 gives 2 m x.
            stereo[ch][i] = x * (2.0f - balance_) + balance_ * m * x;
        }
    }
}

} // namespace velmar::pellux::effect
