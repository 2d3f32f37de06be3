#include "effects/PeakingEQ.h"

#include "effects/Fx16Tables.h"

#include <algorithm>
#include <cmath>

namespace velmar::sorvik::plugin::cadrix::effects {

PeakingEQ::PeakingEQ() : Fx16Kernel<PeakingEQ>({61, 70, 64}) {
    computeCoefficients_();
}

int32_t PeakingEQ::setParameter(unsigned long index, int32_t value) {
    if (!storeParameter_(index, value))
        return 0;
    computeCoefficients_();
    return value;
}

void PeakingEQ::computeCoefficients_() noexcept {
    // Values outside 0..127 would put the centre above the Nyquist frequency.
    const float frequency = static_cast<float>(Fx16Tables::index(parameters_[0]));
    const float gain = static_cast<float>(Fx16Tables::index(parameters_[1]));
    const int32_t width = Fx16Tables::index(parameters_[2]);
    const float q = width < 64 ? 0.1f + 0.0140625f * static_cast<float>(width)
                               : -3.0634923f + 0.06349207f * static_cast<float>(width);

    const float omega = 2764.6016f * std::exp2((frequency - 61.0f) / 12.0f) / kSampleRate;
    const float alpha = std::sin(omega) / (2.0f * q);
    const float amplitude = std::sqrt(std::pow(10.0f, gain * 0.0118110245f - 0.75f));

    constexpr float kOne = 16777216.0f;
    const float g = 1.0f + alpha / amplitude;
    const auto r = std::memory_order_relaxed;
    const auto b1 = static_cast<int32_t>(-2.0f * kOne * std::cos(omega) / g);
    b0_.store(static_cast<int32_t>((kOne * amplitude * alpha + kOne) / g), r);
    b1_.store(b1, r);
    b2_.store(static_cast<int32_t>((kOne - kOne * amplitude * alpha) / g), r);
    a1_.store(b1, r);
    a2_.store(static_cast<int32_t>(kOne * (1.0f - alpha / amplitude) / g), r);
}

void PeakingEQ::reset() noexcept {
    channels_ = {};
}

void PeakingEQ::process(int16_t** io, uint32_t frames) noexcept {
    for (uint32_t i = 0; i < frames; ++i) {
        decodeEvents(i);
        const auto r = std::memory_order_relaxed;
        const int64_t b0 = b0_.load(r), b1 = b1_.load(r), b2 = b2_.load(r), a1 = a1_.load(r),
                      a2 = a2_.load(r);
        for (int c = 0; c < 2; ++c) {
            Channel& st = channels_[c];
            const int64_t x = int64_t{io[c][i]} * 512;
            // The dropped fraction is carried into the next frame: with centres
            // down at 14 Hz the poles sit so close to 1 that plain truncation
            // would hold a DC offset of hundreds of steps after the input stops.
            const int64_t sum = b0 * x + b1 * st.x1 + b2 * st.x2 - a2 * st.y2 - a1 * st.y1 + st.remainder;
            const int64_t y = sum >> 24;
            st.remainder = sum & 0xffffff;
            st.x2 = st.x1;
            st.x1 = x;
            st.y2 = st.y1;
            st.y1 = y;
            io[c][i] = static_cast<int16_t>(std::clamp<int64_t>(y >> 9, -32767, 32767));
        }
    }
}

} // namespace velmar::sorvik::plugin::cadrix::effects
