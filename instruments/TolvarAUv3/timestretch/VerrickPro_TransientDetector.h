// Finds attacks in the mix spectrum, once per stretcher frame: eleven bands each score a
// weighted complex-domain onset function against a moving median of their recent scores
// and check that their spectral change rises; when five or more bands agree, the bins of
// the agreeing bands and every bin above 3 kHz get a countdown the stretcher reads.
#pragma once

#include <array>
#include <cstdint>

#include "MovingMedian.h"

namespace verrickProTSM {

class VerrickPro_TransientDetector {
public:
    static constexpr int kBins = 2049;
    static constexpr int kBands = 11;
    // From this stretch factor on an attack's countdown starts at 2 instead of 1.
    static constexpr float kLongAttackFactor = 1.66660f;

    struct FrequencyBandProcess {
        uint8_t onset = 0;
        uint8_t rise = 0;
        uint16_t start = 0;
        uint16_t end = 0;
        float previousChange = 0.0f;
        // This frame's spectral change, as ComplexDomain left it.
        float change = 0.0f;
        float peakEnvelope = 0.0f;
        const VerrickPro_TransientDetector* detector = nullptr;
        MovingMedian median;

        void Reset() noexcept;
        void ComplexDomain(const float* magnitude, const float* previousMagnitude, const float* phase,
                           const float* previousPhase, const float* phaseTwoBack) noexcept;
        // The band's onset score, and its spectral change (the sum of the squared weighted
        // magnitude changes) into `change`.
        static float ComplexDomainDetail(const float* weights, const float* magnitude,
                                         const float* previousMagnitude, const float* phase,
                                         const float* previousPhase, const float* phaseTwoBack, int bins,
                                         float& change) noexcept;
    };

    explicit VerrickPro_TransientDetector(double sampleRate) noexcept;

    void Reset() noexcept;
    void Process(int16_t* countdown, const float* magnitude, const float* previousMagnitude,
                 const float* phase, const float* previousPhase, const float* phaseTwoBack,
                 float stretchFactor) noexcept;

    float decay() const noexcept { return decay_; }
    uint16_t highBin() const noexcept { return highBin_; }
    const FrequencyBandProcess& band(int i) const noexcept { return bands_[size_t(i)]; }

private:
    float decay_;
    uint16_t highBin_;
    // Each bin's weight (its index): the same for every detector, made once a process.
    const std::array<float, kBins>& weights_;
    std::array<FrequencyBandProcess, kBands> bands_{};
};

} // namespace verrickProTSM
