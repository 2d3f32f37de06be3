#include "pellux/effect/Decimator.h"

#include <algorithm>

namespace velmar::pellux::effect {

uint16_t Decimator::StepOf(int v) noexcept {
    static constexpr uint16_t kTop[5] = {23000, 30000, 39000, 50000, 65535};
    const int k = 127 - (v & 127);
    if (k >= 123) return kTop[k - 123];
    // 1486 + 17084 (k / 122)^2, truncated (k = 63, Frequency 64, gives 6041).
    return uint16_t(1486 + 17084 * k * k / (122 * 122));
}

Decimator::Decimator() noexcept {
    setParameter(0, 64);
    setParameter(1, 127);
    setParameter(2, 0);
}

int Decimator::setParameter(int index, int value) noexcept {
    if (index < 0 || index > 2) return 0;
    value &= 127;
    params_[index] = value;
    if (index == 0) pending_.publish(StepOf(value));
    if (index == 1) mix_ = float(dsp::Linear7(value)) / 32768.0f;
    return value;
}

void Decimator::reset() noexcept {
    held_[0] = held_[1] = 0.0f;
    accumulator_ = 0;
}

void Decimator::process(float** stereo, unsigned frames, EffectEventList& events) noexcept {
    for (unsigned i = 0; i < frames; ++i) {
        events.scan(i, [this] { reset(); });
        if (i % 64 == 0) pending_.take(step_);
        const unsigned sum = unsigned(accumulator_) + step_;
        accumulator_ = uint16_t(sum);
        if (sum > 0xFFFF) {
            held_[0] = stereo[0][i];
            held_[1] = stereo[1][i];
        }
        for (int c = 0; c < 2; ++c) stereo[c][i] = std::clamp(held_[c] * mix_ + stereo[c][i] * (1.0f - mix_), -1.0f, 1.0f);
    }
}

} // namespace velmar::pellux::effect
