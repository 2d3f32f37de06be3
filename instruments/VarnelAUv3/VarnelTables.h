#pragma once

// Rate-dependent tables of the Varnel tone generator: band-limited triangle, sawtooth and
// sync-edge wavetables for 140 note rows, the semitone and cent pitch tables, and the filter
// coefficient tables of the SR4 and VQ40 types. A set is built once per sample rate and never
// changed afterwards, so tone generators at different rates (or rebuilding for a new rate)
// never disturb one that is rendering.

#include <array>
#include <memory>
#include <vector>

namespace velmar::quenrel {

constexpr int kWaveRows = 140;
constexpr int kWaveRowLength = 2049; // one cycle of 2048 samples and a copy of sample 0
constexpr int kVcfTableCentre = 8192; // fVcfLpfTBL/fVcfApfTBL index of i = 0
constexpr int kVcfTableSize = 16385;
constexpr int kVq40TableSize = 129;

struct VarnelRateTables {
    double sampleRate = 0.0;
    std::vector<float> fTriTBL; // kWaveRows x kWaveRowLength
    std::vector<float> fSawTBL;
    std::vector<float> fWinTBL;
    std::array<float, kWaveRows> fSemiTBL{};
    std::array<float, 128> fCentTBL{};
    std::vector<float> fVcfLpfTBL; // entry i + kVcfTableCentre for i = -8192..8192
    std::vector<float> fVcfApfTBL;
    std::array<float, kVq40TableSize> vq40Pole{};
    std::array<float, kVq40TableSize> vq40Feedback{};
    std::array<float, kVq40TableSize> vq40Limit{};
    std::array<float, kVq40TableSize> vq40Resonance{};

    // The process-wide set for a rate, built on first use (not on the render thread).
    static std::shared_ptr<const VarnelRateTables> ForRate(double sampleRate);
    // A freshly built set, for tests and for ForRate.
    static std::unique_ptr<VarnelRateTables> Build(double sampleRate);
};

// The 2048-point inverse FFT and the spectra of the three wavetables.
class VarnelWaveBuilder {
public:
    static constexpr int kPoints = 2048;

    VarnelWaveBuilder();

    // Transforms re/im in place: positive exponent, no scaling.
    void RunIFFT();
    // Fills the three wavetables of `tables` for its sample rate.
    void CreateOscTBL(VarnelRateTables& tables);

    std::array<double, kPoints> re{};
    std::array<double, kPoints> im{};

private:
    std::array<double, 2560> sine_{};
    std::array<int, kPoints> bitReverse_{};
};

} // namespace velmar::quenrel
