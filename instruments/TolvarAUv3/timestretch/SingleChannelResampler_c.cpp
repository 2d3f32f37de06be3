/*
 * Resamples one channel by evaluating a windowed-sinc filter at fractional positions of a sliding
 * input buffer. design_ tabulates the filter for the current rate; ResampleProcess appends input,
 * picks the nearest table row for each output, then slides the buffer down. mTime, the read
 * position, and mLastRead, the end of the valid samples, carry over between calls, so a stream may
 * be cut into blocks of varying sizes.
 */
#include "SingleChannelResampler_c.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FatalCheck.h"
#include "KaiserWindow.h"

namespace verrickProTSM {

namespace {

constexpr double kBeta = 8.0;
constexpr int kLeft = SingleChannelResampler_c::Taps / 2 - 1; // taps before the read position

} // namespace

SingleChannelResampler_c::SingleChannelResampler_c() noexcept {
    // Built here because SetPitchFactor returns early for a rate equal to the initial 1, which
    // would leave the table all zeros.
    design_();
    Reset();
}

void SingleChannelResampler_c::Reset() noexcept {
    mLastRead = HistoryLength;
    mTime = HistoryLength;
    mInbuf.fill(0.0f);
}

void SingleChannelResampler_c::SetPitchFactor(float rate) noexcept {
    VERRICK_FATAL_CHECK(rate < UpSamplingRatio, "rate<UpSamplingRatio", "SetPitchFactor", "SingleChannelResampler_c");
    VERRICK_FATAL_CHECK(rate > 0.0f, "rate>0", "SetPitchFactor", "SingleChannelResampler_c");
    if (rate == mRatio)
        return;
    mRatio = rate;
    design_();
}

// Each row is a windowed sinc sampled at the row's fraction, normalised to the gain, so a
// constant input comes out at 0.95 whatever the position.
void SingleChannelResampler_c::design_() noexcept {
    // Below rate 1 the cutoff follows the output's Nyquist band to hold aliasing down: rate 0.5
    // gives 0.475 of the input's.
    const double cutoff = double(mFcControl) * std::min(1.0, double(mRatio));
    constexpr double half = Taps / 2.0;
    const double norm = besselSeries(kBeta);
    for (int row = 0; row < UpSamplingRatio; ++row) {
        const double fraction = double(row) / UpSamplingRatio;
        std::array<double, Taps> h{};
        double sum = 0.0;
        for (int i = 0; i < Taps; ++i) {
            // Row 64 has fraction 0.25, so tap 31 lies at t = -0.25 and tap 32 at t = 0.75.
            const double t = (i - kLeft) - fraction;
            const double x = M_PI * cutoff * t;
            const double sinc = x == 0.0 ? 1.0 : std::sin(x) / x;
            const double r = std::clamp(t / half, -1.0, 1.0);
            const double window = besselSeries(kBeta * std::sqrt(1.0 - r * r)) / norm;
            h[size_t(i)] = sinc * window;
            sum += h[size_t(i)];
        }
        for (int i = 0; i < Taps; ++i)
            mFIRCoef[size_t(row)][size_t(i)] = float(h[size_t(i)] * double(mFcControl) / sum);
    }
}

uint32_t SingleChannelResampler_c::ResampleProcess(const float* input, uint32_t n, float* output) noexcept {
    VERRICK_FATAL_CHECK(uint32_t(mLastRead) + n <= InputBufferSize, "uint32_t(mLastRead) + incount <= InputBufferSize",
                        "ResampleProcess", "SingleChannelResampler_c");
    std::memcpy(mInbuf.data() + mLastRead, input, n * sizeof(float));
    mLastRead += int32_t(n);
    // The last tap sits 32 samples past the read position, so the newest 33 are held back: after a
    // Reset, 100 samples give avail = 67, while fewer than 33 return 0 but stay buffered.
    const int32_t avail = mLastRead - int32_t(mTime) - HistoryLength;
    if (avail < 0)
        return 0;
    const auto m = uint32_t(float(avail) * mRatio);
    const double step = 1.0 / double(mRatio);
    for (uint32_t o = 0; o < m; ++o) {
        const double p = mTime + double(o) * step;
        const auto i0 = int32_t(p);
        // The nearest tabulated fraction (the last row for fractions that would round up to 1).
        const auto row = std::min(int32_t((p - i0) * UpSamplingRatio + 0.5), UpSamplingRatio - 1);
        const float* coef = mFIRCoef[size_t(row)].data();
        const float* x = mInbuf.data() + (i0 - kLeft);
        float y = 0.0f;
        for (int k = 0; k < Taps; ++k)
            y += x[k] * coef[k];
        output[o] = y;
    }
    mTime += double(m) * step;
    // Sliding puts the integer part of mTime back at 33, which keeps the 31 taps before it inside
    // the buffer; the fraction survives, so the outputs stay evenly spaced across calls.
    const int32_t consumed = int32_t(mTime) - HistoryLength;
    if (consumed > 0) {
        std::memmove(mInbuf.data(), mInbuf.data() + consumed, size_t(mLastRead - consumed) * sizeof(float));
        mLastRead -= consumed;
        mTime -= consumed;
    }
    VERRICK_FATAL_CHECK(mLastRead - HistoryLength - (int)mTime >= 0, "mLastRead - HistoryLength -(int)mTime >= 0",
                        "ResampleProcess", "SingleChannelResampler_c");
    return m;
}

} // namespace verrickProTSM
