// A mono resampler to any rate below 256 times the input's, for the tempo estimator: a
// 64-tap Kaiser-windowed sinc (beta 8) tabulated at 256 fractional positions, cut off at
// 0.95 of the narrower Nyquist band and scaled to a gain of 0.95. It keeps 33 samples of
// history, takes at most 1024 new samples per call and holds up to 8260.
#pragma once

#include <array>
#include <cstdint>

namespace verrickProTSM {

class SingleChannelResampler_c {
public:
    static constexpr int UpSamplingRatio = 256;
    static constexpr int Taps = 64;
    static constexpr int HistoryLength = 33;
    static constexpr uint32_t MaxNumInputs = 1024;
    static constexpr uint32_t InputBufferSize = 8260;
    static constexpr float FcControl = 0.95f;

    SingleChannelResampler_c() noexcept;

    // Empties the history and puts the read position at its end; rate and filter stay.
    void Reset() noexcept;
    // rate = output samples per input sample, in (0, 256); a new rate redesigns the filter.
    void SetPitchFactor(float rate) noexcept;
    float rate() const noexcept { return mRatio; }
    int32_t lastRead() const noexcept { return mLastRead; }
    double time() const noexcept { return mTime; }

    // Appends n samples and writes the trunc(avail x rate) outputs they complete (avail =
    // samples beyond the read position less the filter's look-ahead); returns their count.
    uint32_t ResampleProcess(const float* input, uint32_t n, float* output) noexcept;

private:
    void design_() noexcept;

    int32_t mLastRead = HistoryLength;
    float mRatio = 1.0f;
    float mFcControl = FcControl;
    double mTime = HistoryLength;
    std::array<float, InputBufferSize> mInbuf{};
    // One row of taps per fractional position: row r holds h(k - r / 256) for k = -31 .. 32.
    std::array<std::array<float, Taps>, UpSamplingRatio> mFIRCoef{};
};

} // namespace verrickProTSM
