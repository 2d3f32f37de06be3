// The stretcher's real transforms of 4096 samples: KissFFT's complex transform of half the
// size, with the passes that turn it into a real signal's spectrum and back run four bins
// at a time. They give kiss_fftr's and kiss_fftri's values bit for bit: the same operations
// in the order the library as built runs them (it regroups some additions).
#pragma once

#include <array>

#include <kiss_fft.h>

namespace verrickProTSM {

class RealTransform {
public:
    static constexpr int N = 4096;
    static constexpr int kHalf = N / 2;

    RealTransform();
    ~RealTransform();
    RealTransform(const RealTransform&) = delete;
    RealTransform& operator=(const RealTransform&) = delete;

    // The bins 0 to N/2 of N real samples, as kiss_fftr gives them.
    void Forward(const float* time, kiss_fft_cpx* spectrum) noexcept;
    // N real samples (N times the signal) of bins 0 to N/2, as kiss_fftri gives them.
    void Inverse(const kiss_fft_cpx* spectrum, float* time) noexcept;

private:
    // The twiddles of the real passes, real and imaginary parts apart: bin k takes entry k - 1.
    struct Twiddles {
        std::array<float, kHalf / 2> r{}, i{};
    };
    static void makeTwiddles(Twiddles& t, bool inverse) noexcept;

    kiss_fft_cfg forward_ = nullptr;
    kiss_fft_cfg inverse_ = nullptr;
    Twiddles forwardTwiddles_, inverseTwiddles_;
    std::array<kiss_fft_cpx, kHalf> buffer_{};
};

} // namespace verrickProTSM
