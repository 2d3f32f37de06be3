// A fixed-ratio stereo resampler: a 48-tap Kaiser-windowed sinc split into 8 polyphase
// branches of 6 taps, read with linear interpolation between neighbouring phases. It keeps
// 25 samples of history per channel and takes at most 1024 new samples per call.
#pragma once

#include <array>
#include <cstdint>

namespace verrickProTSM {

class StereoResamplerFixed_c {
public:
    static constexpr int UpSamplingRatio = 8;
    static constexpr int TapsPerPhase = 6;
    static constexpr int Taps = UpSamplingRatio * TapsPerPhase;
    static constexpr int HistoryLength = 25;
    static constexpr uint32_t MaxNumInputs = 1024;
    static constexpr uint32_t InputBufferSize = 1076;
    static constexpr double BaseCutoff = 0.08125;

    StereoResamplerFixed_c() noexcept;

    void Reset() noexcept;
    // rate = output samples per input sample (1 / pitch), in (0, 8].
    void SetPitchFactor(double pitch) noexcept;
    double rate() const noexcept { return rate_; }
    const std::array<float, Taps>& coefficients() const noexcept { return coefficients_; }
    const std::array<float, Taps>& window() const noexcept { return window_; }

    // Appends n samples per channel and writes the outputs they complete; returns their count.
    uint32_t resample(const float* const* input, uint32_t n, float* const* output) noexcept;

private:
    void design_(double cutoff) noexcept;

    int32_t mLastRead = HistoryLength;
    double rate_ = 1.0;
    double step_ = 1.0;
    double mTime = 0.0;
    std::array<float, Taps> window_{};
    std::array<std::array<float, InputBufferSize>, 2> input_{};
    std::array<float, Taps> coefficients_{};
};

} // namespace verrickProTSM
