/*
 * Resamples two channels in step with a short symmetric filter stored as eight interleaved phases.
 * The window is made once, and design_ multiplies it by a sinc for each new rate. resample appends
 * input behind the kept history, blends two neighbouring phases for each output and slides both
 * buffers down. The channels share mLastRead and mTime, so they cannot drift apart.
 */
#include "StereoResamplerFixed_c.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FatalCheck.h"
#include "KaiserWindow.h"

namespace verrickProTSM {

StereoResamplerFixed_c::StereoResamplerFixed_c() noexcept {
    constexpr double half = (Taps - 1) / 2.0;
    const double norm = besselSeries(4.0);
    for (int i = 0; i < Taps / 2; ++i) {
        const double t = i - half;
        const double r = t / half;
        window_[size_t(i)] = float(besselSeries(4.0 * std::sqrt(std::max(0.0, 1.0 - r * r))) / norm);
        window_[size_t(Taps - 1 - i)] = window_[size_t(i)];
    }
    // Matches the initial rate_ of 1, for which SetPitchFactor returns before designing anything.
    design_(BaseCutoff);
    Reset();
}

void StereoResamplerFixed_c::Reset() noexcept {
    mLastRead = HistoryLength;
    mTime = 0.0;
    for (auto& channel : input_)
        channel.fill(0.0f);
}

void StereoResamplerFixed_c::SetPitchFactor(double pitch) noexcept {
    // Pitch 2 gives rate 0.5, a step of 2 input samples per output and half the base cutoff.
    const double rate = 1.0 / pitch;
    VERRICK_FATAL_CHECK(rate > 0 && rate <= UpSamplingRatio, "rate>0 && rate <= UpSamplingRatio",
                        "SetPitchFactor", "StereoResamplerFixed_c");
    if (rate == rate_)
        return;
    rate_ = rate;
    step_ = pitch;
    design_(BaseCutoff * rate);
}

void StereoResamplerFixed_c::design_(double cutoff) noexcept {
    constexpr double half = (Taps - 1) / 2.0;
    double sum = 0.0;
    std::array<double, Taps> h{};
    for (int i = 0; i < Taps; ++i) {
        const double x = cutoff * M_PI * (i - half);
        h[size_t(i)] = (x == 0.0 ? 1.0 : std::sin(x) / x) * window_[size_t(i)];
        sum += h[size_t(i)];
    }
    // The 48 taps sum to 7.6, an average of 0.95 for each of the 8 phases.
    const double scale = 7.6 / sum;
    for (int i = 0; i < Taps; ++i)
        coefficients_[size_t(i)] = float(h[size_t(i)] * scale);
}

uint32_t StereoResamplerFixed_c::resample(const float* const* input, uint32_t n,
                                          float* const* output) noexcept {
    VERRICK_FATAL_CHECK(static_cast<uint32_t>(mLastRead) + n <= InputBufferSize,
                        "static_cast<uint32_t>(mLastRead) + incount <= InputBufferSize", "resample",
                        "StereoResamplerFixed_c");
    for (int c = 0; c < 2; ++c)
        std::memcpy(input_[size_t(c)].data() + mLastRead, input[c], n * sizeof(float));
    mLastRead += int32_t(n);
    const int32_t avail = mLastRead - int32_t(mTime) - HistoryLength;
    if (avail < 1)
        return 0;
    const auto m = uint32_t(rate_ * avail);
    // mTime counts from the end of the history, so p starts at index 25 or a fraction after it,
    // and x[i0 - k] reaches back no further than index 20.
    double p = mTime + HistoryLength;
    for (uint32_t o = 0; o < m; ++o) {
        const auto i0 = int32_t(p);
        const auto q = int32_t(8.0 * p);
        // For p = 25.9, 8p is 207.2: phase 7 at sample 25 and, wrapped round, phase 0 at sample
        // 26, blended 0.8 to 0.2. Hence the second index i1.
        const int p0 = q % UpSamplingRatio;
        const int p1 = (q + 1) % UpSamplingRatio;
        const auto i1 = int32_t(p + 0.125);
        const double frac = 8.0 * p - double(q);
        for (int c = 0; c < 2; ++c) {
            const float* x = input_[size_t(c)].data();
            double y0 = 0.0, y1 = 0.0;
            for (int k = 0; k < TapsPerPhase; ++k) {
                y0 += double(x[i0 - k]) * coefficients_[size_t(p0 + UpSamplingRatio * k)];
                y1 += double(x[i1 - k]) * coefficients_[size_t(p1 + UpSamplingRatio * k)];
            }
            output[c][o] = float((1.0 - frac) * y0 + frac * y1);
        }
        p += step_;
    }
    mTime += step_ * m;
    // The whole samples passed are dropped and the fraction stays in mTime, so the next call's
    // first output falls one step after this call's last.
    const auto consumed = int32_t(mTime);
    for (auto& channel : input_)
        std::memmove(channel.data(), channel.data() + consumed, size_t(mLastRead - consumed) * sizeof(float));
    mLastRead -= consumed;
    mTime -= consumed;
    VERRICK_FATAL_CHECK(mLastRead - HistoryLength - (int)mTime >= 0,
                        "mLastRead - HistoryLength - (int)mTime >= 0", "resample", "StereoResamplerFixed_c");
    return m;
}

} // namespace verrickProTSM
