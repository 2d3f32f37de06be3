/*
 * SetParameter() publishes two targets through atomics; processing loads them once per block and
 * glides towards them each frame. Reset() jumps straight to the targets.
 */
#include "effects/Vellox.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::fxkit {

Vellox::Vellox() {
    Setup();
}

Vellox::~Vellox() = default;

void Vellox::SetParameter(unsigned long index, float value) {
    BasicEffect::SetParameter(index, value);
    // The base class sees every index, but only index 0 changes the sound here.
    if (index != 0)
        return;
    mixTarget_.store(value, std::memory_order_relaxed);
    driveTarget_.store(value * 0.25f, std::memory_order_relaxed);
}

void Vellox::Reset() {
    mix_ = mixTarget_.load(std::memory_order_relaxed);
    drive_ = driveTarget_.load(std::memory_order_relaxed);
}

float Vellox::Saturate(float e) noexcept {
    // Both branches meet at 0; e = 0.01 gives about 0.387, e = -0.01 about -0.393.
    return e >= 0.0f ? 0.755f * (1.0f - std::exp(-72.0f * e)) : 0.765f * (std::exp(72.0f * e) - 1.0f);
}

void Vellox::ProcessReplacingFloat(float** inputs, float** outputs, unsigned long frames) noexcept {
    const float mixTarget = mixTarget_.load(std::memory_order_relaxed);
    const float driveTarget = driveTarget_.load(std::memory_order_relaxed);
    for (unsigned long i = 0; i < frames; ++i) {
        ProcessFrameEvent();
        // Closes 0.3 % of the remaining gap per frame, once for both channels.
        mix_ += (mixTarget - mix_) * 0.003f;
        drive_ += (driveTarget - drive_) * 0.003f;
        for (int ch = 0; ch < 2; ++ch) {
            const float x = inputs[ch][i];
            const float s = Saturate(drive_ * x);
            // At mix 0 this is the input, still limited to -1..1.
            outputs[ch][i] = std::clamp(x + (s - x) * mix_, -1.0f, 1.0f);
        }
    }
}

} // namespace velmar::sorvik::plugin::fxkit
