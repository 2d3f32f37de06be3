// The stretcher's real transforms against kiss_fftr and kiss_fftri of the same size, bit for
// bit: noise, a lone sinusoid, silence and a frame with a single sample.
#include <gtest/gtest.h>

#include <kiss_fftr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "TolvarAUv3/timestretch/RealTransform.h"

using verrickProTSM::RealTransform;

namespace {

constexpr int N = RealTransform::N;
// A real signal's spectrum is conjugate symmetric, so the bins from 0 to N / 2, both ends
// included, hold all of it.
constexpr int kBins = N / 2 + 1;

std::vector<std::vector<float>> frames() {
    std::vector<std::vector<float>> out;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (int f = 0; f < 3; ++f) {
        std::vector<float> frame(N);
        // The third noise frame runs at a thousandth of the level, so rounding is compared on
        // small values too.
        for (float& x : frame)
            x = noise(random) * (f == 2 ? 1e-3f : 1.0f);
        out.push_back(frame);
    }
    std::vector<float> sine(N), impulse(N, 0.0f);
    // At 0.37 radians a sample no whole number of cycles fits the frame, so the sine leaks into
    // bins far from its own.
    for (int k = 0; k < N; ++k)
        sine[size_t(k)] = std::sin(float(k) * 0.37f);
    // Off sample 0 the impulse gives bins whose phase turns with k; at 0 every imaginary part
    // would be zero.
    impulse[17] = 1.0f;
    out.push_back(sine);
    out.push_back(impulse);
    out.push_back(std::vector<float>(N, 0.0f));
    return out;
}

// One transform serves every frame in both directions, so anything a call left behind that changed
// a later result would show as a mismatch.
TEST(RealTransform, ForwardAndInverseAreKissFftrsBitForBit) {
    RealTransform transform;
    kiss_fftr_cfg forward = kiss_fftr_alloc(N, 0, nullptr, nullptr);
    kiss_fftr_cfg inverse = kiss_fftr_alloc(N, 1, nullptr, nullptr);
    std::mt19937 random(9);
    std::uniform_real_distribution<float> part(-50.0f, 50.0f);
    for (const std::vector<float>& frame : frames()) {
        std::vector<kiss_fft_cpx> expected(kBins), spectrum(kBins);
        kiss_fftr(forward, frame.data(), expected.data());
        transform.Forward(frame.data(), spectrum.data());
        for (int k = 0; k < kBins; ++k) {
            // Comparing bits tells -0 from 0, which float equality would not.
            ASSERT_EQ(std::bit_cast<uint32_t>(spectrum[size_t(k)].r),
                      std::bit_cast<uint32_t>(expected[size_t(k)].r))
                << k;
            ASSERT_EQ(std::bit_cast<uint32_t>(spectrum[size_t(k)].i),
                      std::bit_cast<uint32_t>(expected[size_t(k)].i))
                << k;
        }
        // Back from the spectrum, and from one whose bins are any values (the stretcher's
        // synthesised ones are not a real signal's).
        for (int round = 0; round < 2; ++round) {
            // Round 0 inverts what Forward made; round 1 also puts imaginary parts in bins 0 and N
            // / 2, where a real signal has none.
            if (round == 1)
                for (kiss_fft_cpx& c : spectrum)
                    c = kiss_fft_cpx{part(random), part(random)};
            std::vector<float> wanted(N), time(N);
            // kiss_fftri does not divide by N, so the reference is its own output and not the
            // frame.
            kiss_fftri(inverse, spectrum.data(), wanted.data());
            transform.Inverse(spectrum.data(), time.data());
            for (int k = 0; k < N; ++k)
                ASSERT_EQ(std::bit_cast<uint32_t>(time[size_t(k)]),
                          std::bit_cast<uint32_t>(wanted[size_t(k)]))
                    << k;
        }
    }
    kiss_fftr_free(forward);
    kiss_fftr_free(inverse);
}

} // namespace
